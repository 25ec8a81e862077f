// Runs a command line through the shell with an input file, as the end-to-end tests
// run qvnconv and cs2cs: its exit status and its standard output and error, with
// carriage returns dropped (a Windows program under wine writes them).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace qvntest {

struct Outcome {
  int status = -1;
  std::string out, err;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `command input-file >out 2>err`, the files named from `base` (unique per test
// process and case) and removed afterwards.
inline Outcome run_with_input(const std::string& command, const std::string& input, const std::string& base) {
  std::ofstream(base + ".in") << input;
  const std::string line = command + " " + base + ".in >" + base + ".out 2>" + base + ".err";
  const int status = std::system(line.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = read_file(base + ".out");
  outcome.err = read_file(base + ".err");
  for (std::string* text : {&outcome.out, &outcome.err}) std::erase(*text, '\r');
  for (const char* suffix : {".in", ".out", ".err"}) std::remove((base + suffix).c_str());
  return outcome;
}

}  // namespace qvntest
