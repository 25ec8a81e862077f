/*
 * Implements the platform calls with the Windows loader functions and _strtod_l.
 */
#include <windows.h>

#include <cstdlib>
#include <locale.h>

#include "platform.hpp"

namespace qvnhost {

void* open_module_file(const std::string& path, std::string* why) {
  HMODULE handle = LoadLibraryA(path.c_str());
  // The reason carries only the numeric system error, not its text.
  if (handle == nullptr && why != nullptr) *why = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(handle);
}

void* module_export(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void close_module_file(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

double c_locale_strtod(const char* text) {
  // Initialised once even when threads arrive together, then shared by later conversions without
  // touching the process locale.
  static _locale_t c_locale = _create_locale(LC_ALL, "C");
  return _strtod_l(text, nullptr, c_locale);
}

}  // namespace qvnhost
