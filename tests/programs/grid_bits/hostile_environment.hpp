// The hostile environment of a grid run: the folder that its variables name, made in
// the system's temporary folder with a copy of a real proj.db and PROJ's settings file,
// and the variables set for the process. The folder goes when the run ends.
#pragma once

#include <cstdio>
#include <filesystem>

namespace gridbits {

class HostileEnvironment {
 public:
  HostileEnvironment() = default;
  HostileEnvironment(const HostileEnvironment&) = delete;
  HostileEnvironment& operator=(const HostileEnvironment&) = delete;
  ~HostileEnvironment();

  // Makes the folder and sets the variables; false (with the reason written to faults)
  // when either fails.
  bool enter(std::FILE* faults);

 private:
  std::filesystem::path folder_;
};

}  // namespace gridbits
