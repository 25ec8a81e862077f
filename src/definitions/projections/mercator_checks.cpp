#include <cmath>

#include "definitions/geodesy.hpp"
#include "definitions/projections/checks.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

constexpr int32_t kZones = 60;
constexpr double kZonesPerHalfTurn = 30;  // six degrees each

}  // namespace

int32_t check_merc(CoordSystem*, SetupWork& work) {
  if (!work.keys.present("rlat_ts")) return kOk;
  return std::fabs(work.keys.number("rlat_ts")) >= M_PI_2 ? kBadLatTs : kOk;
}

// UTM is ellipsoidal only; its central meridian is that of its zone, given or else
// the one that holds lon_0.
int32_t check_utm(CoordSystem* cs, SetupWork& work) {
  if (cs->es == 0.0) return kSphereNotAllowed;
  int32_t zone_index;
  if (work.keys.present("izone")) {
    const int32_t zone = work.keys.integer("izone");
    if (zone < 1 || zone > kZones) return kBadZone;
    zone_index = zone - 1;
  } else {
    // Clamped before the conversion to an integer: a lon_0 of infinity wraps to NaN,
    // which no integer holds; it takes the first zone.
    const double zone = std::floor((wrap_half_turn(cs->lon_0) + M_PI) * kZonesPerHalfTurn / M_PI);
    zone_index = zone >= kZones ? kZones - 1 : zone >= 0 ? static_cast<int32_t>(zone) : 0;
  }
  projection_of(cs).central_meridian = (zone_index + 0.5) * M_PI / kZonesPerHalfTurn - M_PI;
  return kOk;
}

// Transverse Mercator is undefined beyond 90 degrees from its central meridian.
int32_t within_quarter_turn(const CoordSystem* cs, XY point) {
  double offset = point.x - projection_of(cs).central_meridian;
  if (std::fabs(offset) <= M_PI_2) return kOk;  // most points: no wrap needed
  if (!cs->over) offset = wrap_half_turn(offset);
  return std::fabs(offset) > M_PI_2 ? kCoordinateOutOfRange : kOk;
}

}  // namespace qvn
