/*
 * Implements the platform calls with the dlopen family and strtod_l.
 */
#include <dlfcn.h>
#include <locale.h>

#include <cstdlib>

#include "platform.hpp"

namespace qvnhost {

void* open_module_file(const std::string& path, std::string* why) {
  // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr && why != nullptr) *why = dlerror();
  return handle;
}

void* module_export(void* handle, const char* name) { return dlsym(handle, name); }

void close_module_file(void* handle) { dlclose(handle); }

double c_locale_strtod(const char* text) {
  // Created on the first conversion and kept for the process.
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtod_l(text, nullptr, c_locale);
}

}  // namespace qvnhost
