// The operations a PROJ-backed object carries: one point forward or inverse through
// its PROJ projection, and the release of the record with its PROJ objects. The two
// point operations are defined here so that a transform's point loop can have them
// inlined: they run once for every point.
#pragma once

#include <proj.h>

#include <cmath>

#include "definitions/coord_system.hpp"
#include "definitions/geodesy.hpp"
#include "definitions/numbers.hpp"
#include "definitions/projections/registry.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace point_operation {

constexpr double kPastPoleTolerance = 1e-12;  // how far past a pole a latitude may lie (PROJ's own bound)

inline XY failed(CoordSystem* cs, int32_t code) {
  cs->error = code;
  return {kMissingValue, kMissingValue};
}

// One point through PROJ; PROJ's invalid-coordinate error is the range code, any
// other failure the row's code for that direction. PROJ gives every failed point
// HUGE_VAL and keeps the error number of the earlier points around each call, so
// the number is read (and cleared) only for a failed point.
inline XY through_proj(XY point, CoordSystem* cs, PJ_DIRECTION direction, int32_t failure) {
  PJ_COORD in;
  in.xyzt = {point.x, point.y, 0, 0};
  const PJ_COORD out = proj_trans(projection_of(cs).projection, direction, in);
  // Some projections answer a NaN or an infinity without an error (hammer's inverse
  // at the rim, imw_p and vandg3 at the poles, somerc's y at the far pole): a NaN
  // would pass the later stages as an input missing value, so these fail too.
  const bool number = std::isfinite(out.xy.x) && std::isfinite(out.xy.y);
  if (number) return {out.xy.x, out.xy.y};
  const int err = proj_errno_reset(projection_of(cs).projection);
  return failed(cs, err == PROJ_ERR_COORD_TRANSFM_INVALID_COORD ? kCoordinateOutOfRange : failure);
}

}  // namespace point_operation

// Both steps test first that the point is a place at all, so that neither their own
// range and domain tests nor PROJ ever compare a NaN or meet an infinity.
inline XY project_forward(XY point, CoordSystem* cs) {
  using namespace point_operation;
  if (!is_place(point.x, point.y) || std::fabs(point.y) - M_PI_2 > kPastPoleTolerance ||
      std::fabs(point.x) > kLongitudeLimit)
    return failed(cs, kCoordinateOutOfRange);
  cs->error = kOk;
  const ProjectionRow* row = projection_of(cs).row;
  if (row->forward_domain != nullptr) {
    const int32_t code = row->forward_domain(cs, point);
    if (code != kOk) return failed(cs, code);
  }
  return through_proj(point, cs, PJ_FWD, projection_of(cs).forward_failure);
}

// A projected point that is no place is refused with the range code, as a geographic
// one is going forward: the fault lies in the input's values, not in the projection,
// whose own failure codes differ from row to row.
// A latitude beyond a pole is no answer either: rouss's inverse series, far outside
// its plane, gives latitudes of hundreds of radians without an error; such a result
// fails with the row's own inverse code.
inline XY project_inverse(XY point, CoordSystem* cs) {
  using namespace point_operation;
  if (!is_place(point.x, point.y)) return failed(cs, kCoordinateOutOfRange);
  cs->error = kOk;
  const int32_t failure = projection_of(cs).row->inverse_failure;
  const XY result = through_proj(point, cs, PJ_INV, failure);
  if (cs->error == kOk && std::fabs(result.y) - M_PI_2 > kPastPoleTolerance) return failed(cs, failure);
  return result;
}

void release_projection_record(CoordSystem* cs);

// The object's operations as a host calls them through the object: each is an entry
// into the module and runs in the module's floating-point state. A transform's own
// point loop calls the inline steps above instead.
XY forward_entry(XY point, CoordSystem* cs);
XY inverse_entry(XY point, CoordSystem* cs);
void release_entry(CoordSystem* cs);

}  // namespace qvn
