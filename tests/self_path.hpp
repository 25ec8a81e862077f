// This test program's own path, for the tests that run it again under a Linux tool.
#pragma once

#include <unistd.h>

#include <string>

namespace qvntest {

inline std::string self_path() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  return path;
}

}  // namespace qvntest
