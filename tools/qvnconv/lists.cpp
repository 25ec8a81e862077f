/*
 * Prints the module's tables of projections, ellipsoids, datums, units and prime meridians as
 * text, and the release of the loaded module. print_lists picks rows of kLists by letter and hands
 * each to print_table, which walks one table and lays out its columns. Names and figures come from
 * the qvn tables, while projection descriptions are looked up in PROJ and datum texts in the
 * host's message store. When PROJ is unavailable the projections are still listed, after a warning
 * on stderr.
 */
#include "lists.hpp"

#include <cstdint>
#include <cstring>
#include <string>

#include "proj_api.hpp"
#include "qvncart_tables.hpp"

namespace qvnconv {
namespace {

// PROJ's own description of an identifier, "" when PROJ has none: its first line
// (the projection's name), or all of it (the kind of projection and its keys on
// lines of their own, each starting with a tab).
std::string projection_description(const ProjApi* proj, const char* id, bool whole) {
  if (proj == nullptr) return "";
  for (const PJ_OPERATIONS* op = proj->list_operations(); op != nullptr && op->id != nullptr; ++op) {
    // An entry with the right id but a null or empty description is passed over, and the search
    // goes on down the list.
    if (std::strcmp(op->id, id) != 0 || op->descr == nullptr || *op->descr == nullptr) continue;
    const std::string text = *op->descr;
    // Without a line feed find gives npos and substr keeps the whole text, so a one-line
    // description is the same either way.
    return whole ? text : text.substr(0, text.find('\n'));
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
  // PROJ is fetched once per table and only for projections, so the other lists print without it
  // and without its warning.
  const ProjApi* proj = table == qvn::NamedTable::kProjections ? proj_for_descriptions() : nullptr;
  for (int32_t i = 0; i < qvn::listed_rows(table); ++i) {
    const qvn::ListedRow row = qvn::listed_row(table, i);
    switch (table) {
      case qvn::NamedTable::kProjections:
        std::fprintf(out, "%s : %s\n", row.name, projection_description(proj, row.name, whole_descriptions).c_str());
        break;
      case qvn::NamedTable::kEllipsoids:
        std::fprintf(out, "%9s %-16s %-16s %s\n", row.name, row.fields[0], row.fields[1], row.fields[2]);
        break;
      case qvn::NamedTable::kDatums:
        std::fprintf(out, "%12s %-12s %s\n", row.name, row.fields[0], host.message(row.message).c_str());
        // The blank field is 25 wide, 12 + 1 + 12 like the two columns above, so this text starts
        // under the message.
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
    std::fprintf(out, "%9s : %s\n", row.name, projection_description(proj_for_descriptions(), row.name, true).c_str());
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
