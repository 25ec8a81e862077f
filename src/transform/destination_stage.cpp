#include <cmath>

#include "host/error_codes.hpp"
#include "transform/geocentric.hpp"
#include "transform/point_policy.hpp"
#include "transform/stages.hpp"

namespace qvn {
namespace {

constexpr double kHalfTurn = M_PI;
constexpr double kWholeTurn = 2 * M_PI;
// Beyond this distance from the centre the longitude is first brought near it in
// one step, so that the turn-by-turn wrap below cannot run for ever.
constexpr double kFarLongitude = 64 * kWholeTurn;
// From this magnitude on doubles lie 8 or more apart: a whole turn added near such
// a centre can be lost in the rounding, and the walk would never end.
constexpr double kCoarseCentre = 0x1p55;

int32_t geocentric_destination(CoordSystem* dst, const Points& points) {
  if (points.z == nullptr) return dst->error = kGeocentricSetup;
  PJconsts* cart = geocentric_setup(dst, Figure::kDefined);
  if (cart == nullptr) return dst->error = kGeocentricSetup;
  // A point beyond a pole is marked without a code.
  points_to_geocentric(cart, points);
  if (dst->from_meter != 1.0) scale_xyz(dst->from_meter, points);
  return kOk;
}

// Into c - pi .. c + pi, both ends included; a longitude in range stays as it is.
void wrap_longitudes(double c, const Points& points) {
  const bool coarse = std::fabs(c) >= kCoarseCentre;
  for_each_point_xy(points, [c, coarse](double& x, double&) {
    if (!std::isfinite(x)) return;
    // Each reduced on its own, which is exact, so that x - c cannot overflow.
    if (coarse || std::fabs(x - c) > kFarLongitude)
      x = c + std::remainder(std::remainder(x, kWholeTurn) - std::remainder(c, kWholeTurn), kWholeTurn);
    while (x < c - kHalfTurn) x += kWholeTurn;
    while (x > c + kHalfTurn) x -= kWholeTurn;
  });
}

}  // namespace

int32_t destination_stage(CoordSystem* dst, const Points& points) {
  if (dst->is_geocentric) return geocentric_destination(dst, points);
  if (!dst->is_geographic) return project_points(dst->forward, dst, points);
  if (dst->lon_wrap_center != 0.0) wrap_longitudes(dst->lon_wrap_center, points);
  return kOk;
}

}  // namespace qvn
