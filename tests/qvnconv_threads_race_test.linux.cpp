// qvnconv's workers under valgrind's drd (ThreadSanitizer has no i386 runtime): rounds
// handed out, worked on side by side, taken in turns at one conversion and written in
// order must show no race, and give the same output as without drd.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(QvnconvThreads, DrdFindsNoRace) {
  if (kSanitized) GTEST_SKIP() << "valgrind cannot run a sanitized program";
  const std::string dir = ::testing::TempDir() + "qvnconv-drd-" + std::to_string(getpid());
  const std::string input = dir + "-in.txt", log = dir + ".log", out = dir + "-out.txt", plain = dir + "-plain.txt";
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
    const std::string command = "valgrind --tool=drd --error-exitcode=99 --suppressions=" QVN_SOURCE_DIR
                                "/tests/hardening_threads.supp --log-file=" + log + " " QVNCONV_EXE +
                                options + conversion + " >" + out + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string report = read_file(log);
    EXPECT_NE(WEXITSTATUS(status), 99) << command << "\n" << report.substr(0, 20000);
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report.substr(0, 20000);
    EXPECT_EQ(read_file(out), read_file(plain)) << threads;
  }
  for (const std::string& path : {input, log, out, plain}) std::remove(path.c_str());
}

}  // namespace
