/*
 * Opens PROJ's shared library on the first proj_api call and looks up each listed function by
 * name. The outcome, table or error, is kept for later calls.
 */
#include <dlfcn.h>

#include "proj_api.hpp"

namespace qvnconv {
namespace {

struct Loaded {
  ProjApi api;
  std::string error;  // empty when every function was found
};

Loaded load() {
  Loaded loaded;
  void* library = dlopen(QVNCONV_PROJ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    loaded.error = dlerror();
    return loaded;
  }
// The first missing name is the one reported; one gap makes proj_api withhold the whole table.
#define QVNCONV_PROJ_FIND(name)                                                          \
  loaded.api.name = reinterpret_cast<decltype(&::proj_##name)>(dlsym(library, "proj_" #name)); \
  if (loaded.api.name == nullptr && loaded.error.empty())                                \
    loaded.error = QVNCONV_PROJ_LIBRARY " has no proj_" #name;
  QVNCONV_PROJ_FUNCTIONS(QVNCONV_PROJ_FIND)
#undef QVNCONV_PROJ_FIND
  return loaded;  // the library stays open for the rest of the run
}

}  // namespace

const ProjApi* proj_api(std::string* why) {
  // Initialised once, even with concurrent callers, so a failed load is not retried.
  static const Loaded loaded = load();
  if (!loaded.error.empty()) {
    if (why != nullptr) *why = "PROJ's library cannot be opened: " + loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

}  // namespace qvnconv
