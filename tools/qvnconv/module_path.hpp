// Where qvnconv finds the module (qvncart.so, or qvncart.dll on Windows).
#pragma once

#include <string>

namespace qvnconv {

// The --module option, else $QVNCART_SO, else the first module file that exists next
// to the program, one folder up (a build tree) or in ../lib (an installed tree),
// else the module file's name, for the system's loader to find on its own path. No
// path of the build that made the program is kept in it: it may run anywhere.
std::string module_path(const std::string& option, const char* environment,
                        const std::string& program_dir);

// The folder of the running program (program_dir.<platform>.cpp).
std::string program_dir();

}  // namespace qvnconv
