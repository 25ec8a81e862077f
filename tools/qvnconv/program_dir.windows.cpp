/*
 * Asks Windows for the running executable's path and keeps its directory.
 */
#include <windows.h>

#include <filesystem>

#include "module_path.hpp"

namespace qvnconv {

std::string program_dir() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A length equal to the buffer size means the path was cut short.
  if (n == 0 || n == sizeof path) return {};
  return std::filesystem::path(std::string(path, n)).parent_path().string();
}

}  // namespace qvnconv
