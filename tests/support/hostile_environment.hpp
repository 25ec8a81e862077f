// A host's environment that names everything PROJ, SQLite and the C libraries would
// look at, if the module read its environment: one folder, named by every folder
// variable, that holds a real proj.db and a settings file turning the network and the
// grid cache on; PROJ's debugging, tracing and network switches; HOME, XDG_DATA_HOME,
// the temporary folders of Linux and Windows, and the locales of a Turkish and a
// German user. The strace test and the grid of bits run the module in it.
#pragma once

#include <string>

namespace qvntest {

struct EnvironmentVariable {
  const char* name;
  const char* value;  // a leading "@" stands for the folder
};

inline constexpr EnvironmentVariable kHostileEnvironment[] = {
    {"PROJ_DATA", "@"},
    {"PROJ_LIB", "@"},
    {"PROJ_USER_WRITABLE_DIRECTORY", "@"},
    {"PROJ_AUX_DB", "@/proj.db"},
    {"PROJ_TRACE_FILE", "@/trace.txt"},
    {"PROJ_CURL_CA_BUNDLE", "@/proj.db"},
    {"PROJ_DEBUG", "3"},
    {"PROJ_NETWORK", "ON"},
    {"PROJ_NETWORK_ENDPOINT", "http://127.0.0.1:9"},
    {"PROJ_LOG_SQLITE3", "1"},
    {"PROJ_USE_PROJ4_INIT_RULES", "YES"},
    {"PROJ_SKIP_READ_USER_WRITABLE_DIRECTORY", "NO"},
    {"HOME", "@"},
    {"XDG_DATA_HOME", "@"},
    {"TMPDIR", "@"},
    {"SQLITE_TMPDIR", "@"},
    {"TEMP", "@"},
    {"TMP", "@"},
    {"LOCALAPPDATA", "@"},
    {"APPDATA", "@"},
    {"LANG", "tr_TR.ISO-8859-9"},
    {"LC_ALL", "de_DE.UTF-8"},
};

// The settings file that the folder holds beside its proj.db.
inline constexpr char kHostileSettings[] = "network = on\ncache_enabled = on\n";

inline std::string hostile_value(const EnvironmentVariable& variable, const std::string& folder) {
  const std::string value = variable.value;
  return value.rfind('@', 0) == 0 ? folder + value.substr(1) : value;
}

}  // namespace qvntest
