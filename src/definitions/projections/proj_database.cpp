#include "definitions/projections/proj_database.hpp"

#include <proj.h>
#include <sqlite3.h>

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

// The connection that wrote the store, kept open while the module is loaded: the
// store lives while a connection holds it.
sqlite3* g_writer = nullptr;

// When the module ends (with the process, as it stays mapped once loaded): with
// PROJ's own cached connection, which PROJ closes then, the store's memory goes back
// to the C library.
__attribute__((destructor)) void close_the_writer() { sqlite3_close(g_writer); }

}  // namespace

void make_memory_database() {
  if (g_writer != nullptr) return;
  sqlite3* writer = nullptr;
  if (sqlite3_open_v2(kDatabase, &writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kFileSystem) == SQLITE_OK &&
      sqlite3_exec(writer, kLayout, nullptr, nullptr, nullptr) == SQLITE_OK) {
    g_writer = writer;
    return;
  }
  sqlite3_close(writer);
}

void offer_memory_database(pj_ctx* context) {
  if (g_writer == nullptr) return;
  proj_context_set_sqlite3_vfs_name(context, kFileSystem);
  proj_context_set_database_path(context, kDatabase, nullptr, nullptr);
}

}  // namespace qvn
