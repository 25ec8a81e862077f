// The module reads no file and writes nothing. The test runs a host session
// (tests/programs/quiet_session.linux.cpp) under strace: after the module has been
// loaded, the create service for every definition made from the tables and transforms
// with each object that comes back (with the datum shifts and grid lists they bring)
// may open no file and write to no descriptor. Marks that the session writes itself
// bound the part of the trace that belongs to the module.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "programs/quiet_marks.hpp"
#include "support/hostile_environment.hpp"

namespace {

using qvntest::kQuietBegin;
using qvntest::kQuietEnd;
constexpr char kTraced[] =
    "open,openat,openat2,creat,truncate,mkdir,unlink,unlinkat,rename,renameat,write,writev,"
    "pwrite64,pwritev,pwritev2,sendto,sendmsg,connect";

// Runs the session under strace with the given environment and returns the traced
// calls between its marks.
std::vector<std::string> calls_between_marks(const std::string& environment) {
  const std::string trace = ::testing::TempDir() + "qvncart-quiet-" + std::to_string(getpid()) + ".trace";
  // LeakSanitizer cannot run under ptrace; leaks are the other tests' business.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + environment + " strace -f -qq -s 96 -o " + trace +
                              " -e trace=" + kTraced + " " QVN_QUIET_SESSION_EXE " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(trace);
  std::vector<std::string> inside;
  std::string line, end_mark;
  bool begun = false;
  while (std::getline(in, line)) {
    if (line.find(kQuietBegin) != std::string::npos) {
      begun = true;
    } else if (begun && line.find(kQuietEnd) != std::string::npos) {
      end_mark = line;
      break;
    } else if (begun) {
      inside.push_back(line);
    }
  }
  std::remove(trace.c_str());
  EXPECT_TRUE(begun) << "no mark before the module's work";
  EXPECT_FALSE(end_mark.empty()) << "no mark after the module's work";
  EXPECT_EQ(end_mark.find("objects=0 "), std::string::npos) << end_mark;
  return inside;
}

// The environment of support/hostile_environment.hpp, as the shell's assignments; the
// module reads none of it.
std::string hostile_environment() {
  const std::string folder = ::testing::TempDir() + "qvncart-hostile-" + std::to_string(getpid());
  const std::string setup = "mkdir -p " + folder + " && cp /usr/share/proj/proj.db " + folder + " && printf '" +
                            qvntest::kHostileSettings + "' >" + folder + "/proj.ini";
  EXPECT_EQ(std::system(setup.c_str()), 0) << setup;
  std::string environment;
  for (const qvntest::EnvironmentVariable& variable : qvntest::kHostileEnvironment)
    environment += std::string(variable.name) + "=" + qvntest::hostile_value(variable, folder) + " ";
  return environment;
}

TEST(Quiet, NoFileOpenedAndNothingWrittenAfterLoading) {
  for (const std::string environment : {std::string(), hostile_environment()}) {
    SCOPED_TRACE(environment);
    const std::vector<std::string> inside = calls_between_marks(environment);
    for (const std::string& call : inside) ADD_FAILURE() << call;
    EXPECT_TRUE(inside.empty()) << inside.size() << " calls between the marks";
  }
  std::system(("rm -rf " + ::testing::TempDir() + "qvncart-hostile-" + std::to_string(getpid())).c_str());
}

}  // namespace
