// Runs a program under valgrind's drd, the race checker of the threaded tests
// (ThreadSanitizer has no i386 runtime), with the suppressions that name what is not
// ours. A sanitized build cannot run under valgrind: such tests skip.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/program_run.hpp"
#include "support/sanitized.hpp"

namespace qvntest {

struct DrdRun {
  std::string command;  // the shell line that ran
  int status = -1;      // as std::system gives it; drd's own errors exit 99
  std::string report;   // drd's log
};

// `environment valgrind --tool=drd ... program_and_arguments` through the shell;
// program_and_arguments may end in redirections.
inline DrdRun run_under_drd(const std::string& environment, const std::string& program_and_arguments) {
  static int runs = 0;
  const std::string log = ::testing::TempDir() + "qvn-drd-" + std::to_string(getpid()) + "-" +
                          std::to_string(++runs) + ".log";
  DrdRun run;
  run.command = environment + " valgrind --tool=drd --error-exitcode=99 --suppressions=" QVN_SOURCE_DIR
                "/tests/hardening_threads.supp --log-file=" + log + " " + program_and_arguments;
  run.status = std::system(run.command.c_str());
  run.report = read_file(log);
  std::remove(log.c_str());
  return run;
}

}  // namespace qvntest
