#include "definitions/projections/proj_context.hpp"

#include <proj.h>

#include "definitions/projections/proj_database.hpp"

namespace qvn {
namespace {

PROJ_FILE_HANDLE* refuse_open(PJ_CONTEXT*, const char*, PROJ_OPEN_ACCESS, void*) { return nullptr; }
size_t read_nothing(PJ_CONTEXT*, PROJ_FILE_HANDLE*, void*, size_t, void*) { return 0; }
size_t write_nothing(PJ_CONTEXT*, PROJ_FILE_HANDLE*, const void*, size_t, void*) { return 0; }
int refuse_seek(PJ_CONTEXT*, PROJ_FILE_HANDLE*, long long, int, void*) { return 0; }
unsigned long long tell_nothing(PJ_CONTEXT*, PROJ_FILE_HANDLE*, void*) { return 0; }
void close_nothing(PJ_CONTEXT*, PROJ_FILE_HANDLE*, void*) {}
int no_file(PJ_CONTEXT*, const char*, void*) { return 0; }
int refuse_rename(PJ_CONTEXT*, const char*, const char*, void*) { return 0; }

constexpr PROJ_FILE_API kNoFiles = {
    1, refuse_open, read_nothing, write_nothing, refuse_seek, tell_nothing, close_nothing,
    no_file, no_file, no_file, refuse_rename,
};

void log_nothing(void*, int, const char*) {}

constexpr char kNoFolder[] = "/qvncart-reads-no-files";

}  // namespace

pj_ctx* make_quiet_context() {
  PJ_CONTEXT* context = proj_context_create();
  if (context == nullptr) return nullptr;
  // The file API first: the next calls already read PROJ's settings file.
  if (!proj_context_set_fileapi(context, &kNoFiles, nullptr)) {
    proj_context_destroy(context);
    return nullptr;
  }
  // One search path, refused like every file: PROJ's look-ups for its files (its
  // settings, a database where it has none) then end at once instead of trying the
  // user's and the installation's folders.
  const char* const search_paths[] = {kNoFolder};
  proj_context_set_search_paths(context, 1, search_paths);
  proj_log_func(context, nullptr, log_nothing);
  proj_log_level(context, PJ_LOG_NONE);
  proj_context_set_enable_network(context, 0);
  offer_memory_database(context);
  return context;
}

}  // namespace qvn
