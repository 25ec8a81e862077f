// The module reads no file and writes nothing. The test runs its own program again
// under strace as a host session: after the module has been loaded, the create
// service for every definition made from the tables and transforms with each object
// that comes back (with the datum shifts and grid lists they bring) may open no file
// and write to no descriptor. Marks that the session writes itself bound the part
// of the trace that belongs to the module.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "hardening_definitions.hpp"
#include "hardening_support.hpp"
#include "self_path.hpp"

namespace {

constexpr char kBegin[] = "QVN-QUIET-BEGIN";
constexpr char kEnd[] = "QVN-QUIET-END";
constexpr char kSessionVariable[] = "QVN_QUIET_SESSION";
constexpr char kTraced[] =
    "open,openat,openat2,creat,truncate,mkdir,unlink,unlinkat,rename,renameat,write,writev,"
    "pwrite64,pwritev,pwritev2,sendto,sendmsg,connect";

void mark(const std::string& text) {
  const std::string line = text + "\n";
  if (write(2, line.data(), line.size()) != ssize_t(line.size())) std::abort();
}

// The host session, run only inside the traced program.
TEST(QuietSession, CreatesAndTransformsEveryDefinition) {
  if (std::getenv(kSessionVariable) == nullptr) GTEST_SKIP() << "the session of the strace test";
  const std::vector<std::string> definitions = qvntest::table_definitions();
  qvntest::DefinitionSession session;  // the module is loaded here
  qvntest::ObjectLedger ledger(session);
  std::fflush(nullptr);
  mark(kBegin);
  int objects = 0, transforms = 0;
  qvn::CoordSystem* wgs84 = ledger.keep(session.create("+proj=latlong +datum=WGS84").cs);
  for (const std::string& definition : definitions) {
    qvn::CoordSystem* cs = ledger.keep(session.create(definition.c_str()).cs);
    if (cs == nullptr || wgs84 == nullptr) continue;
    ++objects;
    for (bool heights : {false, true}) {
      double x[] = {0.1, 0.15, -0.2}, y[] = {0.8, 0.7, 0.3}, z[] = {0, 10, 20};
      uint32_t raised = 0;
      qvntest::guarded_transform(session, wgs84, cs, 3, x, y, heights ? z : nullptr, &raised);
      qvntest::guarded_transform(session, cs, wgs84, 3, x, y, heights ? z : nullptr, &raised);
      transforms += 2;
    }
  }
  mark(std::string(kEnd) + " objects=" + std::to_string(objects) + " transforms=" + std::to_string(transforms));
}

TEST(Quiet, NoFileOpenedAndNothingWrittenAfterLoading) {
  const std::string trace = ::testing::TempDir() + "qvncart-quiet-" + std::to_string(getpid()) + ".trace";
  // LeakSanitizer cannot run under ptrace; leaks are the other tests' business.
  const std::string command = std::string(kSessionVariable) + "=1 ASAN_OPTIONS=detect_leaks=0 strace -f -qq -s 96 -o " + trace +
                              " -e trace=" + kTraced + " " + qvntest::self_path() +
                              " --gtest_filter=QuietSession.* >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(trace);
  std::vector<std::string> inside;
  std::string line, end_mark;
  bool begun = false;
  while (std::getline(in, line)) {
    if (line.find(kBegin) != std::string::npos) {
      begun = true;
    } else if (begun && line.find(kEnd) != std::string::npos) {
      end_mark = line;
      break;
    } else if (begun) {
      inside.push_back(line);
    }
  }
  std::remove(trace.c_str());
  ASSERT_TRUE(begun) << "no mark before the module's work";
  ASSERT_FALSE(end_mark.empty()) << "no mark after the module's work";
  EXPECT_EQ(end_mark.find("objects=0 "), std::string::npos) << end_mark;
  for (const std::string& call : inside) ADD_FAILURE() << call;
  EXPECT_TRUE(inside.empty()) << inside.size() << " calls between the marks";
}

}  // namespace
