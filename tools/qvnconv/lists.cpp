#include "lists.hpp"

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <string>

#include "proj_api.hpp"
#include "qvncart_tables.hpp"

namespace qvnconv {
namespace {

// Keys that every projection reads, and keys that one reads apart from its row's.
constexpr const char* kCommonKeys[] = {"lon_0", "lat_0", "x_0", "y_0", "k_0", "k", "units", "to_meter"};
constexpr struct {
  const char* projection;
  const char* key;
} kKeysReadApart[] = {{"ob_tran", "o_proj"}};
// Words of PROJ's key lines that are prose, not keys.
constexpr const char* kProseWords[] = {"and", "or", "plus", "parameters", "for", "projection", "fixed", "new", "pole"};

template <typename Table>
bool among(const Table& table, const std::string& word) {
  for (const char* entry : table)
    if (word == entry) return true;
  return false;
}

// The module reads the key for this projection: one of its row's (the lookup letter
// dropped, "lat_%d" standing for lat_1 to lat_3) or a common one.
bool module_reads(const qvn::ListedRow& row, const std::string& key) {
  if (among(kCommonKeys, key)) return true;
  for (const auto& apart : kKeysReadApart)
    if (key == apart.key && std::strcmp(row.name, apart.projection) == 0) return true;
  for (const char* const* own = row.keys; own != nullptr && *own != nullptr; ++own) {
    const std::string name = *own + 1;
    const size_t number = name.find("%d");
    if (name == key || (number != std::string::npos && key.size() == name.size() - 1 &&
                        key.compare(0, number, name, 0, number) == 0 && key[number] >= '1' && key[number] <= '3'))
      return true;
  }
  return false;
}

// A line of PROJ's keys without those the module does not read ("approx" of tmerc):
// a word's key is its name up to "=", brackets and commas set aside.
std::string keys_read(const qvn::ListedRow& row, const std::string& line) {
  std::string kept;
  bool dropped = false;
  size_t start = 0;
  while (start < line.size()) {
    const size_t space = line.find(' ', start);
    const size_t end = space == std::string::npos ? line.size() : space;
    const std::string word = line.substr(start, end - start);
    start = end + 1;
    const size_t first = word.find_first_not_of("[(,");
    const std::string key = first == std::string::npos ? "" : word.substr(first, word.find_first_of("=]),", first) - first);
    const bool is_key = !key.empty() && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos &&
                        !among(kProseWords, key);
    if (is_key && !module_reads(row, key)) {
      dropped = true;
      continue;
    }
    kept += (kept.empty() ? "" : " ") + word;
  }
  return dropped ? kept : line;
}

// PROJ's own description of an identifier, "" when PROJ has none: its first line
// (the projection's name), or all of it (the kind of projection and its keys on
// lines of their own, each starting with a tab), with only the keys the module reads.
std::string projection_description(const ProjApi* proj, const qvn::ListedRow& row, bool whole) {
  if (proj == nullptr) return "";
  for (const PJ_OPERATIONS* op = proj->list_operations(); op != nullptr && op->id != nullptr; ++op) {
    if (std::strcmp(op->id, row.name) != 0 || op->descr == nullptr || *op->descr == nullptr) continue;
    const std::string text = *op->descr;
    if (!whole) return text.substr(0, text.find('\n'));
    std::string described;
    size_t start = 0;
    for (int line = 0; start <= text.size(); ++line) {
      const size_t end = std::min(text.find('\n', start), text.size());
      std::string part = text.substr(start, end - start);
      start = end + 1;
      // Lines 0 and 1 are the name and the kind; a line of keys the module reads none of goes.
      if (line >= 2 && part.size() > 1 && part[0] == '\t') {
        const std::string kept = keys_read(row, part.substr(1));
        if (kept.empty()) continue;
        part = "\t" + kept;
      }
      described += (line == 0 ? "" : "\n") + part;
    }
    return described;
  }
  return "";
}

const ProjApi* proj_for_descriptions() {
  std::string why;
  const ProjApi* proj = proj_api(&why);
  if (proj == nullptr) std::fprintf(stderr, "qvnconv: the projections come without descriptions: %s\n", why.c_str());
  return proj;
}

void print_table(std::FILE* out, qvn::NamedTable table, bool whole_descriptions, const qvnhost::Host& host) {
  const ProjApi* proj = table == qvn::NamedTable::kProjections ? proj_for_descriptions() : nullptr;
  for (int32_t i = 0; i < qvn::listed_rows(table); ++i) {
    const qvn::ListedRow row = qvn::listed_row(table, i);
    switch (table) {
      case qvn::NamedTable::kProjections:
        std::fprintf(out, "%s : %s\n", row.name, projection_description(proj, row, whole_descriptions).c_str());
        break;
      case qvn::NamedTable::kEllipsoids:
        std::fprintf(out, "%9s %-16s %-16s %s\n", row.name, row.fields[0], row.fields[1], row.fields[2]);
        break;
      case qvn::NamedTable::kDatums:
        std::fprintf(out, "%12s %-12s %s\n", row.name, row.fields[0], host.message(row.message).c_str());
        if (*row.fields[1] != '\0') std::fprintf(out, "%25s %s\n", "", row.fields[1]);
        break;
      case qvn::NamedTable::kUnits:
        std::fprintf(out, "%12s %-20s %s\n", row.name, row.fields[0], row.fields[1]);
        break;
      case qvn::NamedTable::kPrimeMeridians:
        std::fprintf(out, "%12s %s\n", row.name, row.fields[0]);
        break;
    }
  }
}

struct ListRow {
  char letter;
  qvn::NamedTable table;
  const char* heading;
  bool whole_descriptions;
};
constexpr ListRow kLists[] = {
    {'p', qvn::NamedTable::kProjections, "Projections", false},
    {'P', qvn::NamedTable::kProjections, "Projections", true},
    {'e', qvn::NamedTable::kEllipsoids, "Ellipsoids", false},
    {'u', qvn::NamedTable::kUnits, "Units", false},
    {'d', qvn::NamedTable::kDatums, "Datums", false},
    {'m', qvn::NamedTable::kPrimeMeridians, "Prime meridians", false},
};

}  // namespace

// The letter 'a' has no row in kLists, so it gives false here although print_lists takes it.
bool is_list_letter(char letter) {
  for (const ListRow& list : kLists)
    if (list.letter == letter) return true;
  return false;
}

void print_lists(std::FILE* out, char which, const qvnhost::Host& host) {
  for (const ListRow& list : kLists) {
    // All of them: each table once, the projections by name.
    if (which == 'a' ? list.whole_descriptions : which != list.letter) continue;
    if (which == 'a') std::fprintf(out, "# %s (-l%c)\n", list.heading, list.letter);
    print_table(out, list.table, list.whole_descriptions, host);
  }
}

bool print_projection(std::FILE* out, const std::string& id) {
  for (int32_t i = 0; i < qvn::listed_rows(qvn::NamedTable::kProjections); ++i) {
    const qvn::ListedRow row = qvn::listed_row(qvn::NamedTable::kProjections, i);
    if (id != row.name) continue;
    std::fprintf(out, "%9s : %s\n", row.name, projection_description(proj_for_descriptions(), row, true).c_str());
    return true;
  }
  return false;
}

void print_version(std::FILE* out, const qvnhost::Module& module) {
  uint32_t record[26] = {};
  module.version(record);
  // Words 0 and 28 of the record point to the full release text and the build
  // identifier.
  auto text = [&](size_t offset) {
    // The offset counts bytes and the record holds 32-bit words, so text(28) reads record[7]; a
    // zero word gives an empty text.
    const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(record[offset / 4]));
    return p != nullptr ? p : "";
  };
  std::fprintf(out, "qvnconv %s\nqvncart module release %s, build %s\n", QVNCONV_VERSION, text(0), text(28));
}

}  // namespace qvnconv
