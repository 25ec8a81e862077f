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
  // A point that is no place (a NaN or an infinity in y or z) is marked without a code.
  points_to_geodetic(cart, points);
  return kOk;
}

}  // namespace

int32_t source_stage(CoordSystem* src, const Points& points) {
  if (src->is_geocentric) return geocentric_source(src, points);
  if (src->is_geographic) return src->error = kOk;
  if (src->inverse == nullptr) return src->error = kNoConvergenceOrNoInverse;
  src->error = kOk;
  return project_points(src->inverse, src, points);
}

}  // namespace qvn
