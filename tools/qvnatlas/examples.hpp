// The atlas's example definitions: one line per identifier,
//   identifier  window  definition...
// where window says what part of the map a page shows:
//   -                 the whole map
//   box=R[@lon,lat]   a square of half width R radii of the figure round the point
//                     (default: the definition's lon_0 and lat_0), for maps that run to
//                     infinity
//   cap=D@lon,lat     only the globe within D degrees of the point, for maps made for
//                     a region
#pragma once

#include <map>
#include <string>

#include "geometry.hpp"

namespace qvnatlas {

struct Example {
  enum class Window { kWhole, kBox, kCap };
  std::string definition;
  Window window = Window::kWhole;
  double size = 0;          // box: radii; cap: degrees
  bool at_point = false;    // a point was given (a cap always has one)
  LonLat point{0, 0};
};

// The file's examples by identifier, or an empty map and the reason in `error`
// (the file unreadable, a line malformed, an identifier given twice).
std::map<std::string, Example> read_examples(const std::string& path, std::string& error);

}  // namespace qvnatlas
