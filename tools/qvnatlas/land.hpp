// The land polygons the maps show, read from a text file of rings in degrees:
// "polygon" starts a polygon, "ring" each of its rings (the first its outer
// boundary, any further ones its holes), then one "longitude latitude" a line;
// "#" starts a comment line. Rings are planar in degrees, cut at the 180th meridian.
#pragma once

#include <string>
#include <vector>

#include "geometry.hpp"

namespace qvnatlas {

using Polygon = std::vector<Ring>;

// The polygons, or none and the reason in `error`.
std::vector<Polygon> read_land(const std::string& path, std::string& error);

}  // namespace qvnatlas
