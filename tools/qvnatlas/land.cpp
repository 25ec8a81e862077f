/*
 * Parses the text line by line into nested vectors, where each coordinate pair joins the newest
 * ring of the newest polygon, and the first bad line ends the read with nothing returned.
 */
#include "land.hpp"

#include <fstream>
#include <sstream>

namespace qvnatlas {

std::vector<Polygon> read_land(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return {};
  }
  std::vector<Polygon> polygons;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "polygon") {
      polygons.emplace_back();
      continue;
    }
    if (line == "ring" && !polygons.empty()) {
      polygons.back().emplace_back();
      continue;
    }
    std::istringstream fields(line);
    LonLat p{};
    // A "ring" line before any polygon also lands here and is refused; the ws test rejects
    // trailing text, as in "10 20 30".
    if (polygons.empty() || polygons.back().empty() || !(fields >> p.lon >> p.lat) || !(fields >> std::ws).eof()) {
      error = path + ":" + std::to_string(number) + ": expected \"polygon\", \"ring\" or \"longitude latitude\"";
      return {};
    }
    polygons.back().back().push_back(p);
  }
  return polygons;
}

}  // namespace qvnatlas
