#include "definitions/projections/domain_tests.hpp"

#include <cmath>

#include "definitions/geodesy.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

constexpr double kAtPoleTolerance = 1e-10;  // radians
// Bound on 1 + cos(distance from the centre), the one PROJ's spherical form uses.
constexpr double kAntipodeTolerance = 1e-10;

}  // namespace

int32_t off_the_poles(const CoordSystem*, XY point) {
  return std::fabs(std::fabs(point.y) - M_PI_2) <= kAtPoleTolerance ? kOutsideDomain : kOk;
}

int32_t short_of_the_antipode(const CoordSystem* cs, XY point) {
  if (cs->es == 0.0) return kOk;  // PROJ's spherical form refuses these points itself
  // 1 + cos(distance from the centre) is twice the haversine of the distance to
  // the antipode, which keeps its precision where the cosine form cancels.
  const double antipode_lat = -cs->lat_0;
  const double half_dlat = (point.y - antipode_lat) / 2;
  // The haversine is at least sin^2(half_dlat) >= (2/pi * half_dlat)^2, so a point
  // whose latitude is far from the antipode's passes without any trigonometry.
  const double lower_bound = half_dlat * M_2_PI;
  if (2 * lower_bound * lower_bound > 2 * kAntipodeTolerance) return kOk;
  const double dlon = point.x - projection_of(cs).central_meridian - M_PI;
  const double h = haversine(point.y - antipode_lat, dlon, point.y, antipode_lat);
  return 2 * h <= kAntipodeTolerance ? kOutsideDomain : kOk;
}

}  // namespace qvn
