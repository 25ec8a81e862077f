// Checks of the cylindrical projections with own keys: cea and eqc (the true-scale
// parallel), omerc (its azimuth and two-point forms), labrd, and lsat (satellite and
// path).
#include <cmath>

#include "definitions/param_list.hpp"
#include "definitions/projections/checks.hpp"
#include "definitions/projections/inverse_sine_guard.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

constexpr double kObliqueTolerance = 1e-7;

bool near(double a, double b) { return std::fabs(a - b) <= kObliqueTolerance; }
bool near_pole(double lat) { return near(std::fabs(lat), M_PI_2); }

// The azimuth of the centre line from the rectified grid angle gamma, by Hotine's
// factor at the central latitude. A gamma that no azimuth gives there leaves
// kSineBeyondOne in *guard.
double azimuth_from_gamma(const CoordSystem* cs, double gamma, int32_t* guard) {
  const double es = cs->es, cos_lat = std::cos(cs->lat_0), sin_lat = std::sin(cs->lat_0);
  const double b = std::sqrt(1 + es * cos_lat * cos_lat * cos_lat * cos_lat / (1 - es));
  const double d = b * std::sqrt(1 - es) / (cos_lat * std::sqrt(1 - es * sin_lat * sin_lat));
  return guarded_asin(d * std::sin(gamma), guard);
}

}  // namespace

Outcome check_cea(CoordSystem*, SetupWork& work) {
  if (!work.keys.present("rlat_ts")) return kOk;
  return std::cos(work.keys.number("rlat_ts")) < 0 ? kBadLatTs : kOk;
}

Outcome check_eqc(CoordSystem*, SetupWork& work) {
  return std::cos(work.keys.number("rlat_ts")) <= 0 ? kBadLatTs : kOk;
}

// The azimuth form (alpha or gamma given) needs a centre line that is not a
// meridian and a centre off the poles. The two-point form needs two distinct
// latitudes, the first off the equator, none at or past a pole.
Outcome check_omerc(CoordSystem* cs, SetupWork& work) {
  const OwnKeys& k = work.keys;
  if (k.present("ralpha") || k.present("rgamma")) {
    if (near_pole(cs->lat_0)) return kDegenerateAzimuthPole;
    int32_t guard = kOk;
    const double azimuth =
        k.present("ralpha") ? k.number("ralpha") : azimuth_from_gamma(cs, k.number("rgamma"), &guard);
    const double magnitude = std::fabs(azimuth);
    const bool meridian = near(magnitude, 0) || near(magnitude, M_PI);
    return guard != kOk || meridian ? kDegenerateAzimuthPole : kOk;
  }
  const double lat_1 = k.number("rlat_1"), lat_2 = k.number("rlat_2");
  const bool degenerate = near(lat_1, lat_2) || near(lat_1, 0) || near_pole(lat_1) ||
                          near_pole(lat_2) || near_pole(cs->lat_0) ||
                          std::fabs(lat_1) > M_PI_2 || std::fabs(lat_2) > M_PI_2;
  return degenerate ? kDegenerateTwoPoint : kOk;
}

// Laborde's sphere is undefined on the equator: every point would come out as a
// NaN, so PROJ refuses it. The module gives lcca's code for the same condition.
Outcome check_labrd(CoordSystem* cs, SetupWork&) {
  return cs->lat_0 == 0.0 ? kCentralLatitudeZero : kOk;
}

Outcome check_lsat(CoordSystem*, SetupWork& work) {
  constexpr int32_t kSatellites = 5, kEarlyPaths = 251, kLaterPaths = 233;
  const int32_t satellite = work.keys.integer("ilsat"), path = work.keys.integer("ipath");
  if (satellite < 1 || satellite > kSatellites) return kBadLsat;
  const int32_t paths = satellite <= 3 ? kEarlyPaths : kLaterPaths;
  return path < 1 || path > paths ? kBadPath : kOk;
}

}  // namespace qvn
