// qvnconv --version: the program's own version, which is the project's, then the
// release of the module it loaded, from the module's version record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lists.hpp"
#include "qvnhost.hpp"

namespace {

TEST(QvnconvVersion, NamesTheProjectVersionAndTheLoadedModulesRelease) {
  qvnhost::Host host;
  std::string why;
  const auto module = qvnhost::Module::load(host, QVNCART_SO, &why);
  ASSERT_NE(module, nullptr) << why;
  uint32_t record[26] = {};
  module->version(record);
  const std::string release = reinterpret_cast<const char*>(static_cast<uintptr_t>(record[0]));

  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  qvnconv::print_version(out, *module);
  std::rewind(out);
  char line[256];
  std::string lines[2];
  for (std::string& l : lines) l = std::fgets(line, sizeof line, out) != nullptr ? line : "";
  std::fclose(out);
  EXPECT_EQ(lines[0], std::string("qvnconv ") + QVN_PROJECT_VERSION + "\n");
  EXPECT_EQ(lines[1].rfind("qvncart module release " + release + ", build ", 0), 0u) << lines[1];
  EXPECT_EQ(release.rfind(QVN_PROJECT_VERSION, 0), 0u) << release;
}

}  // namespace
