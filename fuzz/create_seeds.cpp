// Writes the seed definitions for the create fuzzer, one file each, into the
// directory given: the definitions made from the module's tables, written afresh at
// every run so that a new row gets its seed without anyone remembering it.
#include <cstdio>
#include <string>

#include "support/hardening_definitions.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  int n = 0;
  for (const std::string& seed : qvntest::table_definitions()) {
    const std::string path = std::string(argv[1]) + "/table-" + std::to_string(n++);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(seed.data(), 1, seed.size(), f) != seed.size() || std::fclose(f) != 0) {
      std::perror(path.c_str());
      return 1;
    }
  }
  std::printf("%d seeds in %s\n", n, argv[1]);
  return 0;
}
