/*
 * Takes the first source that gives an answer. Only the folders around the program are checked on
 * disk; an option or variable is returned as given.
 */
#include "module_path.hpp"

#include <filesystem>

namespace qvnconv {

std::string module_path(const std::string& option, const char* environment,
                        const std::string& program_dir) {
  if (!option.empty()) return option;
  if (environment != nullptr && *environment != '\0') return environment;
  if (!program_dir.empty()) {
    const std::filesystem::path file = QVNCONV_MODULE_FILE;  // qvncart.so or qvncart.dll
    for (const std::filesystem::path folder : {".", "..", "../lib"}) {
      const std::filesystem::path candidate = std::filesystem::path(program_dir) / folder / file;
      std::error_code ec;
      // With the error_code, a folder that cannot be read counts as no match instead of throwing.
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
  }
  return QVNCONV_MODULE_FILE;
}

}  // namespace qvnconv
