// The projection steps of a transform, one point at a time under the per-point
// failure policy; a point that cannot be converted gets the module's missing value.
#pragma once

#include <cmath>
#include <cstdint>

#include "definitions/coord_system.hpp"
#include "definitions/numbers.hpp"
#include "definitions/projections/point_operations.hpp"
#include "host/error_codes.hpp"
#include "transform/points.hpp"

namespace qvn {

enum class PointFate : uint8_t {
  kWrite,  // the step succeeded: its result is the point's
  kMark,   // the point gets the missing value and the call goes on
  kEnd,    // the call ends with the code
};

// code is what the step left in its object's error code; count is the call's.
PointFate failed_point_fate(int32_t code, int32_t count);
inline PointFate point_fate(int32_t code, int32_t count) {
  return code == kOk ? PointFate::kWrite : failed_point_fate(code, count);
}

// What the policy makes of a point whose step left code: its result written (write),
// or the missing value, and the call goes on (true); or the call ends (false).
template <typename Write>
bool settle_point(int32_t code, int32_t count, double& x, double& y, Write write) {
  switch (point_fate(code, count)) {
    case PointFate::kWrite:
      write();
      return true;
    case PointFate::kMark:
      x = kMissingValue;
      y = kMissingValue;
      return true;
    case PointFate::kEnd:
      break;
  }
  return false;
}

// Runs step (the object's forward or inverse operation, or a callable doing the
// same) on x and y of every point that is not missing. Returns 0, or the code that
// ended the call: the failing point and the later ones then keep what they held.
template <typename Step>
int32_t project_points(Step step, CoordSystem* cs, const Points& points) {
  for (int32_t i = 0; i < points.count; ++i) {
    double& x = points.x[points.at(i)];
    double& y = points.y[points.at(i)];
    if (std::isnan(x)) continue;
    const XY result = step(XY{x, y}, cs);
    if (!settle_point(cs->error, points.count, x, y, [&] {
          x = result.x;
          y = result.y;
        }))
      return cs->error;
  }
  return kOk;
}

// The same walk for a step on x, y and z together (a geocentric conversion): step
// returns the point's code and writes the point only when that code is 0; the code
// goes into the object's error code.
template <typename Step>
int32_t convert_points(Step step, CoordSystem* cs, const Points& points) {
  for (int32_t i = 0; i < points.count; ++i) {
    const size_t k = points.at(i);
    double& x = points.x[k];
    double& y = points.y[k];
    if (std::isnan(x)) continue;
    cs->error = step(x, y, points.z[k]);
    if (!settle_point(cs->error, points.count, x, y, [] {})) return cs->error;
  }
  return kOk;
}

// The stages' call of a projection step: the module's own operations are called by
// name, so that the compiler inlines them in the point loop, which runs once for
// every point; any other operation is called through the object.
inline int32_t project_points(PointOperation step, CoordSystem* cs, const Points& points) {
  if (step == forward_entry)
    return project_points([](XY p, CoordSystem* c) { return project_forward(p, c); }, cs, points);
  if (step == inverse_entry)
    return project_points([](XY p, CoordSystem* c) { return project_inverse(p, c); }, cs, points);
  return project_points<PointOperation>(step, cs, points);
}

}  // namespace qvn
