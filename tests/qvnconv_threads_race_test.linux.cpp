// qvnconv's workers under valgrind's drd (ThreadSanitizer has no i386 runtime): rounds
// handed out, worked on side by side, taken in turns at one conversion and written in
// order must show no race, and give the same output as without drd.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/drd_run.hpp"

namespace {

TEST(QvnconvThreads, DrdFindsNoRace) {
  if (qvntest::kSanitized) GTEST_SKIP() << "valgrind cannot run a sanitized program";
  const std::string dir = ::testing::TempDir() + "qvnconv-drd-" + std::to_string(getpid());
  const std::string input = dir + "-in.txt", out = dir + "-out.txt", plain = dir + "-plain.txt";
  {
    // Enough lines for many rounds; a line without coordinates among them.
    std::ofstream points(input);
    for (int i = 0; i < 6000; ++i) points << 3 + i % 12 << "." << i % 997 << " " << 45 + i % 10 << ".5\n";
    points << "no coordinates\n";
  }
  const std::string conversion = " +proj=latlong +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84 " + input;
  for (const char* threads : {"1", "3"}) {
    const std::string options = std::string(" --threads ") + threads;
    std::system((std::string(QVNCONV_EXE) + options + conversion + " >" + plain + " 2>&1").c_str());
    const qvntest::DrdRun run = qvntest::run_under_drd("", QVNCONV_EXE + options + conversion + " >" + out + " 2>&1");
    EXPECT_NE(WEXITSTATUS(run.status), 99) << run.command << "\n" << run.report.substr(0, 20000);
    EXPECT_NE(run.report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << run.report.substr(0, 20000);
    EXPECT_EQ(qvntest::read_file(out), qvntest::read_file(plain)) << threads;
  }
  for (const std::string& path : {input, out, plain}) std::remove(path.c_str());
}

}  // namespace
