// The projection steps of a transform, one point at a time under the per-point
// failure policy, and the missing value a point that cannot be converted gets.
#pragma once

#include <bit>
#include <cstdint>

#include "definitions/coord_system.hpp"
#include "transform/points.hpp"

namespace qvn {

inline constexpr uint64_t kMissingValueBits = 0xFFFFD10000000000ull;
inline constexpr double kMissingValue = std::bit_cast<double>(kMissingValueBits);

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
