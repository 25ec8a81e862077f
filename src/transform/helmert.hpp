// Three- and seven-parameter datum shifts of geocentric points to and from WGS84.
#pragma once

#include "definitions/coord_system.hpp"
#include "transform/points.hpp"

namespace qvn {

// With the object's datum type (1 or 2) and parameters: dx, dy, dz (metres), rx,
// ry, rz (radians), M (1 + ppm/1e6).
void shift_to_wgs84(const CoordSystem* cs, const Points& points);
void shift_from_wgs84(const CoordSystem* cs, const Points& points);

}  // namespace qvn
