// The threads test again under valgrind's drd: ThreadSanitizer has no i386 runtime,
// and helgrind 3.19 stops on an assertion of its own in std::thread::join here. The
// test fails on any error drd reports beyond the suppressions that name what is not
// the module's.
#include <gtest/gtest.h>

#include <string>

#include "support/drd_run.hpp"

namespace {

TEST(Threads, DrdFindsNoRace) {
  if (qvntest::kSanitized) GTEST_SKIP() << "valgrind cannot run a sanitized program";
  // The small workload: every sixteenth definition.
  const qvntest::DrdRun run = qvntest::run_under_drd(
      "QVN_THREADS_SMALL=1", QVN_THREADS_TEST_EXE " --gtest_filter=Threads.DistinctObjects* >/dev/null 2>&1");
  EXPECT_EQ(run.status, 0) << run.command << "\n" << run.report.substr(0, 20000);
  EXPECT_NE(run.report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << run.report.substr(0, 20000);
}

}  // namespace
