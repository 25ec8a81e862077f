// The threads test again under valgrind's drd: ThreadSanitizer has no i386 runtime,
// and helgrind 3.19 stops on an assertion of its own in std::thread::join here. The
// test fails on any error drd reports beyond the suppressions that name what is not
// the module's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

TEST(Threads, DrdFindsNoRace) {
  if (kSanitized) GTEST_SKIP() << "valgrind cannot run a sanitized program";
  const std::string log = ::testing::TempDir() + "qvncart-drd-" + std::to_string(getpid()) + ".log";
  // The small workload: every sixteenth definition.
  const std::string command = std::string("QVN_THREADS_SMALL=1 valgrind --tool=drd --error-exitcode=99 "
                                          "--suppressions=" QVN_SOURCE_DIR "/tests/hardening_threads.supp --log-file=") +
                              log + " " QVN_THREADS_TEST_EXE " --gtest_filter=Threads.DistinctObjects* >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  std::string report;
  if (FILE* f = std::fopen(log.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) report.append(buffer, n);
    std::fclose(f);
  }
  std::remove(log.c_str());
  EXPECT_EQ(status, 0) << command << "\n" << report.substr(0, 20000);
  EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report.substr(0, 20000);
}

}  // namespace
