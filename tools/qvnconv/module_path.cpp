#include "module_path.hpp"

#include <unistd.h>

#include <filesystem>

namespace qvnconv {

std::string module_path(const std::string& option, const char* environment,
                        const std::string& program_dir) {
  if (!option.empty()) return option;
  if (environment != nullptr && *environment != '\0') return environment;
  if (!program_dir.empty()) {
    for (const char* relative : {"qvncart.so", "../qvncart.so", "../lib/qvncart.so"}) {
      const std::filesystem::path candidate = std::filesystem::path(program_dir) / relative;
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
  }
  return QVNCART_SO;
}

std::string program_dir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace qvnconv
