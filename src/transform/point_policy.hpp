// The projection steps of a transform, one point at a time under the per-point
// failure policy; a point that cannot be converted gets the module's missing value.
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"
#include "definitions/numbers.hpp"
#include "transform/points.hpp"

namespace qvn {

enum class PointFate : uint8_t {
  kWrite,  // the step succeeded: its result is the point's
  kMark,   // the point gets the missing value and the call goes on
  kEnd,    // the call ends with the code
};

// code is what the step left in its object's error code; count is the call's.
PointFate point_fate(int32_t code, int32_t count);

// Runs step (cs->forward or cs->inverse) on x and y of every point that is not
// missing. Returns 0, or the code that ended the call: the failing point and the
// later ones then keep what they held.
int32_t project_points(PointOperation step, CoordSystem* cs, const Points& points);

}  // namespace qvn
