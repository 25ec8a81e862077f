// What our host does differently on Linux and on Windows, one file each
// (platform.linux.cpp, platform.windows.cpp): opening a module file and
// finding its exports, and converting a decimal number in the C locale.
#pragma once

#include <string>

namespace qvnhost {

// The opened module, or null with the system's reason in *why.
void* open_module_file(const std::string& path, std::string* why);
void* module_export(void* handle, const char* name);
void close_module_file(void* handle);

// strtod in the C locale, whatever the process's locale is.
double c_locale_strtod(const char* text);

}  // namespace qvnhost
