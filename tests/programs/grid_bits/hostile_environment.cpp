/*
 * Builds a scratch folder holding a proj.db and a proj.ini, then sets the process's variables from
 * its path; the destructor deletes the folder but leaves the variables set.
 */
#include "hostile_environment.hpp"

#include <fstream>
#include <string>
#include <system_error>

#include "platform.hpp"
#include "support/hostile_environment.hpp"

namespace gridbits {

bool HostileEnvironment::enter(std::FILE* faults) {
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  // A name already taken gives false without an error, so a folder left at 0 moves the search on
  // to 1; a real error ends it.
  for (int k = 0; !error && folder_.empty() && k < 1000; ++k) {
    const std::filesystem::path candidate = temporary / ("qvncart-grid-hostile-" + std::to_string(k));
    // Kept only when this call made the folder, so the destructor removes no other, and removes
    // this one even if a later step fails.
    if (std::filesystem::create_directory(candidate, error)) folder_ = candidate;
  }
  if (folder_.empty() ||
      !std::filesystem::copy_file(QVN_SYSTEM_PROJ_DB, folder_ / "proj.db", error) ||
      !(std::ofstream(folder_ / "proj.ini") << qvntest::kHostileSettings)) {
    std::fprintf(faults, "cannot make the hostile environment's folder with %s: %s\n", QVN_SYSTEM_PROJ_DB,
                 error.message().c_str());
    return false;
  }
  for (const qvntest::EnvironmentVariable& variable : qvntest::kHostileEnvironment) {
    if (!set_environment(variable.name, qvntest::hostile_value(variable, folder_.generic_string()).c_str())) {
      std::fprintf(faults, "cannot set %s\n", variable.name);
      return false;
    }
  }
  return true;
}

HostileEnvironment::~HostileEnvironment() {
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace gridbits
