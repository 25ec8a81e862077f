#include "definitions/projections/point_operations.hpp"

#include <proj.h>

#include <cmath>

#include "definitions/geodesy.hpp"
#include "definitions/numbers.hpp"
#include "definitions/projections/registry.hpp"
#include "host/error_codes.hpp"
#include "host/memory.hpp"

namespace qvn {
namespace {

constexpr double kPastPoleTolerance = 1e-12;  // how far past a pole a latitude may lie (PROJ's own bound)

XY failed(CoordSystem* cs, int32_t code) {
  cs->error = code;
  return {kMissingValue, kMissingValue};
}

// One point through PROJ; PROJ's invalid-coordinate error is the range code, any
// other failure the row's code for that direction. PROJ gives every failed point
// HUGE_VAL and keeps the error number of the earlier points around each call, so
// the number is read (and cleared) only for a failed point.
XY through_proj(XY point, CoordSystem* cs, PJ_DIRECTION direction, int32_t failure) {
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

}  // namespace

XY project_forward(XY point, CoordSystem* cs) {
  if (std::fabs(point.y) - M_PI_2 > kPastPoleTolerance || std::fabs(point.x) > kLongitudeLimit)
    return failed(cs, kCoordinateOutOfRange);
  cs->error = kOk;
  const ProjectionRow* row = projection_of(cs).row;
  if (row->forward_domain != nullptr) {
    const int32_t code = row->forward_domain(cs, point);
    if (code != kOk) return failed(cs, code);
  }
  return through_proj(point, cs, PJ_FWD, row->forward_failure);
}

XY project_inverse(XY point, CoordSystem* cs) {
  cs->error = kOk;
  return through_proj(point, cs, PJ_INV, projection_of(cs).row->inverse_failure);
}

void release_projection_record(CoordSystem* cs) {
  ProjectionFields& fields = projection_of(cs);
  proj_destroy(fields.projection);
  for (PJ* geocentric : fields.geocentric) proj_destroy(geocentric);
  if (fields.context != nullptr) proj_context_destroy(fields.context);
  memory_release(cs);
}

}  // namespace qvn
