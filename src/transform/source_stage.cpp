#include "host/error_codes.hpp"
#include "transform/geocentric.hpp"
#include "transform/point_policy.hpp"
#include "transform/stages.hpp"

namespace qvn {
namespace {

int32_t geocentric_source(CoordSystem* src, const Points& points) {
  if (points.z == nullptr) return src->error = kGeocentricSetup;
  src->error = kOk;
  // The conversion takes metres on all three axes, so Z is scaled with X and Y.
  if (const double k = src->to_meter; k != 1.0)
    for_each_point_xyz(points, [k](double& x, double& y, double& z) {
      x *= k;
      y *= k;
      z *= k;
    });
  PJconsts* cart = geocentric_setup(src, Figure::kDefined);
  if (cart == nullptr) return src->error = kGeocentricSetup;
  // A point that is no place (a NaN or an infinity in y or z) is marked without a code.
  for_each_point_xyz(points, [cart](double& x, double& y, double& z) {
    if (!geocentric_to_geodetic(cart, &x, &y, &z)) x = y = kMissingValue;
  });
  return kOk;
}

}  // namespace

int32_t source_stage(CoordSystem* src, const Points& points) {
  if (src->is_geocentric) return geocentric_source(src, points);
  if (src->is_geographic) return src->error = kOk;
  if (src->inverse == nullptr) return src->error = kNoConvergence;
  src->error = kOk;
  return project_points(src->inverse, src, points);
}

}  // namespace qvn
