#include <cmath>

#include "definitions/geodesy.hpp"
#include "definitions/projections/checks.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

constexpr int32_t kZones = 60;
constexpr double kZonesPerHalfTurn = 30;  // six degrees each
// How far below a zone's western edge (in zones) a lon_0 may come out and still lie
// on it: the edge in degrees reads a few units of the last place off (the readers'
// degree factor, the rounding of the division), which must not move it a zone west.
constexpr double kZoneEdgeTolerance = 1e-12;
// A lon_0 this far past the half turn stays where it is (180 degrees is the last
// zone's, -180 the first's), as PROJ keeps such a longitude.
constexpr double kPastHalfTurnTolerance = 1e-12;

}  // namespace

Outcome check_merc(CoordSystem*, SetupWork& work) {
  if (!work.keys.present("rlat_ts")) return kOk;
  return std::fabs(work.keys.number("rlat_ts")) >= M_PI_2 ? kBadLatTs : kOk;
}

// UTM is ellipsoidal only; its central meridian is that of its zone, given or else
// the one that holds lon_0.
Outcome check_utm(CoordSystem* cs, SetupWork& work) {
  if (cs->es == 0.0) return kSphereNotAllowed;
  int32_t zone_index;
  if (work.keys.present("izone")) {
    const int32_t zone = work.keys.integer("izone");
    if (zone < 1 || zone > kZones) return kBadZone;
    zone_index = zone - 1;
  } else {
    // Clamped before the conversion to an integer: a lon_0 of infinity wraps to NaN,
    // which no integer holds; it takes the first zone.
    const double lon_0 =
        std::fabs(cs->lon_0) <= M_PI + kPastHalfTurnTolerance ? cs->lon_0 : wrap_half_turn(cs->lon_0);
    const double zones = (lon_0 + M_PI) * kZonesPerHalfTurn / M_PI;
    const double zone = std::floor(zones + kZoneEdgeTolerance);
    zone_index = zone >= kZones ? kZones - 1 : zone >= 0 ? static_cast<int32_t>(zone) : 0;
    // PROJ is told the zone: left to find it from lon_0 itself, its SSE2 arithmetic
    // takes a lon_0 on an edge (0 degrees, the most common) into the zone west of it.
    work.text->append(" +zone=");
    work.text->append_integer(zone_index + 1);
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
