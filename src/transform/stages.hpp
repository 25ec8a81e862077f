// The three stages of a transform. Each returns 0 or the code that ends the call,
// and leaves in the objects' error codes what a finished call must show.
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"
#include "transform/points.hpp"

namespace qvn {

// To longitude and latitude on the source datum.
int32_t source_stage(CoordSystem* src, const Points& points);

// From the source datum to the destination datum, through WGS84 where they differ.
int32_t datum_stage(CoordSystem* src, CoordSystem* dst, const Points& points);

// From longitude and latitude into the destination system.
int32_t destination_stage(CoordSystem* dst, const Points& points);

}  // namespace qvn
