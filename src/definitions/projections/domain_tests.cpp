#include "definitions/projections/domain_tests.hpp"

#include <cmath>

#include "host/error_codes.hpp"

namespace qvn {
namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-10;  // radians

}  // namespace

int32_t off_the_poles(const CoordSystem*, XY point) {
  return std::fabs(std::fabs(point.y) - kHalfPi) <= kTolerance ? kToleranceFailed : kOk;
}

int32_t short_of_the_antipode(const CoordSystem* cs, XY point) {
  // Haversine of the distance to the antipode: exact near zero, where the cosine
  // of the distance would cancel.
  const double antipode_lat = -cs->lat_0;
  const double half_dlat = (point.y - antipode_lat) / 2;
  const double half_dlon = (point.x - cs->projection.central_meridian - kPi) / 2;
  const double haversine = std::sin(half_dlat) * std::sin(half_dlat) +
                           std::cos(point.y) * std::cos(antipode_lat) * std::sin(half_dlon) * std::sin(half_dlon);
  const double limit = std::sin(kTolerance / 2);
  return haversine <= limit * limit ? kToleranceFailed : kOk;
}

}  // namespace qvn
