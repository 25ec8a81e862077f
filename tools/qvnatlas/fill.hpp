// Areas on the globe filled on the map: the globe and the land, cut into cells of
// longitude and latitude. A cell whose outline comes out whole (no point failed,
// no jump, turned the way the map turns) is filled as it is; any other is cut into
// four and tried again until it is small on the map, so that the filled area follows
// the edge of the map and of the region where points fail, and nothing is filled
// across an interruption.
#pragma once

#include <vector>

#include "geometry.hpp"
#include "tracer.hpp"

namespace qvnatlas {

struct Cell {
  double lon, lat, size;  // south-west corner and side, degrees
};

struct FillUnit {
  Cell cell;
  std::vector<Ring> rings;  // the area's rings inside the cell (holes run the other way)
};

// Whether a ring on the map turns as it does on the globe. `turn` is +1 when the map
// keeps the globe's sense of rotation (east of north counter-clockwise), -1 when it
// mirrors it; an image turned the other way is inside out (a singular point of the
// map lies inside the ring).
bool turns_like_globe(const std::vector<XY>& projected, const Ring& ring, int turn);

// Cells of 30 degrees over the globe, the first starting at longitude west_edge.
std::vector<Cell> globe_cells(double west_edge);

// The polygons' parts in each cell (a polygon's rings clipped to the cell, also one
// turn east and west of it, brought into the cell's longitudes).
std::vector<FillUnit> units_in_cells(const std::vector<std::vector<Ring>>& polygons, const std::vector<Cell>& cells);

// The rings to fill, on the map; `turn` as for turns_like_globe.
std::vector<std::vector<XY>> fill_rings(Tracer& tracer, std::vector<FillUnit> units, int turn);

}  // namespace qvnatlas
