#include "definitions/projections/proj_database.hpp"

#include <proj.h>
#include <sqlite3.h>

#include <cstdlib>
#include <mutex>

namespace qvn {
namespace {

// SQLite's in-memory file system: a name that starts with a slash is one store,
// shared by every connection of the process that opens it.
constexpr char kFileSystem[] = "memdb";
constexpr char kDatabase[] = "/qvncart-layout-only.db";
// The layout numbers that PROJ 9.1 checks before it takes a database, written
// without a journal: a journal's header would take random bytes, which SQLite reads
// from the system's random device.
constexpr char kLayout[] =
    "PRAGMA journal_mode=OFF;"
    "CREATE TABLE metadata(key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL);"
    "INSERT INTO metadata VALUES('DATABASE.LAYOUT.VERSION.MAJOR', '1');"
    "INSERT INTO metadata VALUES('DATABASE.LAYOUT.VERSION.MINOR', '2');";

bool attach(pj_ctx* context) {
  proj_context_set_sqlite3_vfs_name(context, kFileSystem);
  return proj_context_set_database_path(context, kDatabase, nullptr, nullptr) != 0;
}

// Writes the store and attaches the first context to it. The store lives while a
// connection holds it: PROJ's own, opened here while the writing one is still open,
// stays in PROJ's cache for as long as the module is loaded.
bool make_and_attach(pj_ctx* context) {
  sqlite3* writer = nullptr;
  const bool made =
      sqlite3_open_v2(kDatabase, &writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kFileSystem) == SQLITE_OK &&
      sqlite3_exec(writer, kLayout, nullptr, nullptr, nullptr) == SQLITE_OK && attach(context);
  sqlite3_close(writer);
  return made;
}

std::once_flag made_once;
bool made = false;

}  // namespace

void offer_memory_database(pj_ctx* context) {
  // With auxiliary databases named there, PROJ would attach those files to any
  // database it opens.
  if (std::getenv("PROJ_AUX_DB") != nullptr) return;
  bool attached = false;
  std::call_once(made_once, [&] { made = attached = make_and_attach(context); });
  if (made && !attached) attach(context);
}

}  // namespace qvn
