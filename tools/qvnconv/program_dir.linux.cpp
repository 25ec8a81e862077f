/*
 * Finds the running executable's directory by resolving the /proc/self/exe link; a failure gives
 * an empty string.
 */
#include <filesystem>

#include "module_path.hpp"

namespace qvnconv {

std::string program_dir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace qvnconv
