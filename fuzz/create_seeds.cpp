// Writes seed definitions for the create fuzzer from the module's own tables, one file
// each, into the directory given: every projection identifier (bare and with each of
// its own keys given), every ellipsoid, datum, unit and prime meridian. Made from the
// tables at every run, so a new row gets its seed without anyone remembering it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/named_tables.hpp"
#include "definitions/projections/registry.hpp"

namespace {

// A plausible value for a key by its lookup letter; angles differ per key so that
// pairs of standard parallels are not degenerate.
std::string entry_for(const char* typed_key, int index) {
  const std::string key = typed_key + 1;
  switch (typed_key[0]) {
    case 'b': return "+" + key;
    case 'i': return "+" + key + "=" + std::to_string(index + 1);
    case 'r': return "+" + key + "=" + std::to_string(15 + 10 * index);
    case 'd': return "+" + key + "=" + std::to_string(index + 2) + ".5";
    case 's': return "+" + key + "=" + (key == "sweep" ? "x" : "merc");
    default: return "+" + key;
  }
}

// Keys written with a number placeholder ("rlat_%d") stand for the numbers 1 to 3.
std::vector<std::string> expand(const char* typed_key) {
  const char* mark = std::strstr(typed_key, "%d");
  if (mark == nullptr) return {typed_key};
  std::vector<std::string> keys;
  for (char n = '1'; n <= '3'; ++n) keys.push_back(std::string(typed_key, mark) + n + (mark + 2));
  return keys;
}

std::vector<std::string> seeds() {
  std::vector<std::string> out;
  for (const qvn::ProjectionRow* row = qvn::kProjections; row->name != nullptr; ++row) {
    const std::string base = std::string("+proj=") + row->name;
    out.push_back(base + " +ellps=WGS84");
    std::string full = base + " +datum=potsdam +units=km +lon_0=9 +x_0=1000";
    int index = 0;
    for (const qvn::KeyName* key = row->keys; key != nullptr && *key != nullptr; ++key)
      for (const std::string& k : expand(*key)) full += " " + entry_for(k.c_str(), index++);
    out.push_back(full);
  }
  for (const qvn::EllipsoidRow* r = qvn::kEllipsoids; r->name != nullptr; ++r)
    out.push_back(std::string("+proj=merc +ellps=") + r->name);
  for (const qvn::DatumRow* r = qvn::kDatums; r->name != nullptr; ++r)
    out.push_back(std::string("+proj=utm +zone=32 +datum=") + r->name);
  for (const qvn::UnitRow* r = qvn::kUnits; r->name != nullptr; ++r)
    out.push_back(std::string("+proj=tmerc +ellps=GRS80 +units=") + r->name);
  for (const qvn::PrimeMeridianRow* r = qvn::kPrimeMeridians; r->name != nullptr; ++r)
    out.push_back(std::string("+proj=latlong +ellps=bessel +pm=") + r->name);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  int n = 0;
  for (const std::string& seed : seeds()) {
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
