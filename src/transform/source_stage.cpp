// Whatever the source's kind, a point that is no place (a NaN beside a number, or an
// infinity) fails here with the range code under the per-point failure policy, as the
// inverse projection step fails it: no later stage ever meets one.
#include "definitions/geodesy.hpp"
#include "host/error_codes.hpp"
#include "transform/geocentric.hpp"
#include "transform/point_policy.hpp"
#include "transform/stages.hpp"

namespace qvn {
namespace {

int32_t geocentric_source(CoordSystem* src, const Points& points) {
  if (points.z == nullptr) return src->error = kGeocentricSetup;
  src->error = kOk;
  if (src->to_meter != 1.0) scale_xyz(src->to_meter, points);
  PJconsts* cart = geocentric_setup(src, Figure::kDefined);
  if (cart == nullptr) return src->error = kGeocentricSetup;
  // The conversion fails a point that is no place, or one so far out that it gives no
  // number.
  return convert_points(
      [cart](double& x, double& y, double& z) {
        return geocentric_to_geodetic(cart, &x, &y, &z) ? kOk : kCoordinateOutOfRange;
      },
      src, points);
}

// Longitude and latitude as they came, each point tested for being a place.
XY geographic_point(XY point, CoordSystem* src) {
  if (!is_place(point.x, point.y)) return point_operation::failed(src, kCoordinateOutOfRange);
  src->error = kOk;
  return point;
}

}  // namespace

int32_t source_stage(CoordSystem* src, const Points& points) {
  if (src->is_geocentric) return geocentric_source(src, points);
  src->error = kOk;
  if (src->is_geographic)
    return project_points([](XY p, CoordSystem* cs) { return geographic_point(p, cs); }, src, points);
  if (src->inverse == nullptr) return src->error = kNoConvergenceOrNoInverse;
  return project_points(src->inverse, src, points);
}

}  // namespace qvn
