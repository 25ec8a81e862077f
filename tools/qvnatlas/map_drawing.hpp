// Everything one map shows, on the map in the map's units: the globe and the land
// filled, the coastlines, a graticule every 15 degrees, the outline of the world
// (the meridians half a turn from the central one and the poles) and Tissot's
// indicatrices on a 30-degree grid.
#pragma once

#include <string>
#include <vector>

#include "examples.hpp"
#include "geometry.hpp"
#include "land.hpp"
#include "projector.hpp"

namespace qvnatlas {

using Lines = std::vector<std::vector<XY>>;

struct Indicatrix {
  LonLat centre;
  Lines pieces;
  bool whole = false;  // one closed ring, filled; otherwise broken outlines only
};

struct MapDrawing {
  Lines globe, land;                 // rings to fill
  Lines coast, graticule, outline;   // lines
  std::vector<Indicatrix> indicatrices;
  Box frame = empty_box();           // the extent of all of it
};

// The drawing, or false and the reason in `why` when no point of the globe lands
// on the map.
bool draw_map(Projector& projector, const std::vector<Polygon>& land, const Example& example, MapDrawing& out,
              std::string& why);

}  // namespace qvnatlas
