// One page per projection identifier, made side by side on several threads, and the
// gallery of them, written into one folder.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "examples.hpp"
#include "land.hpp"
#include "qvncart_tables.hpp"
#include "qvnhost.hpp"

namespace qvnatlas {

struct AtlasJob {
  std::vector<qvn::ListedRow> rows;             // the identifiers, in table order
  std::map<std::string, Example> examples;     // one for each of them
  std::vector<Polygon> land;
  std::string folder;
  int threads = 1;
};

// Writes <id>.svg for every row and index.html. Returns the problems, one line
// each (a definition the module refused, a file that could not be written);
// each such page still says what went wrong.
std::vector<std::string> make_atlas(qvnhost::Host& host, const qvnhost::Module& module, const AtlasJob& job);

// The job's pages, as make_atlas wrote them, side by side in one SVG file, four a row.
bool write_montage(const AtlasJob& job, const std::string& path);

}  // namespace qvnatlas
