// Checks of the conics: aea and eqdc (two standard parallels), lcc (one or two),
// lcca (its central latitude), leac (one, the other a pole), bonne (one), and the
// secant conics that need both parallels given (euler, imw_p, murd1, murd2, murd3,
// pconic, tissot, vitk1).
#include <cmath>

#include "definitions/projections/checks.hpp"
#include "definitions/projections/setup_work.hpp"
#include "definitions/projections/standard_parallels.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

double half_sum(const OwnKeys& k) { return 0.5 * (k.number("rlat_1") + k.number("rlat_2")); }

}  // namespace

Outcome check_two_parallel_conic(CoordSystem*, SetupWork& work) {
  const double lat_1 = work.keys.number("rlat_1"), lat_2 = work.keys.number("rlat_2");
  const int32_t code = parallels_usable(lat_1, lat_2);
  if (code != kOk) return code;
  return beyond_pole(lat_1) || beyond_pole(lat_2) ? kBadLat1 : kOk;
}

// Without lat_2 the cone touches at lat_1 alone. A conformal cone cannot touch at a
// pole either: PROJ refuses a parallel within 1e-10 of one.
Outcome check_lcc(CoordSystem*, SetupWork& work) {
  const double lat_1 = work.keys.number("rlat_1");
  const double lat_2 = work.keys.present("rlat_2") ? work.keys.number("rlat_2") : lat_1;
  const int32_t code = parallels_usable(lat_1, lat_2);
  if (code != kOk) return code;
  const auto unusable = [](double lat) { return std::fabs(lat) > M_PI_2 - kParallelTolerance; };
  return unusable(lat_1) || unusable(lat_2) ? kBadLat1 : kOk;
}

// The cone of lcca is fixed by its central latitude, which must be given and not 0.
Outcome check_lcca(CoordSystem* cs, SetupWork&) {
  if (!param_present(cs->params, "tlat_0")) return kNumberUnreadableOrNoLat0;
  return cs->lat_0 == 0.0 ? kCentralLatitudeZero : kOk;
}

// The second parallel of leac is the pole of its hemisphere.
Outcome check_leac(CoordSystem*, SetupWork& work) {
  const double lat_1 = work.keys.number("rlat_1");
  const int32_t code = parallels_usable(lat_1, work.keys.flag("bsouth") ? -M_PI_2 : M_PI_2);
  if (code != kOk) return code;
  return beyond_pole(lat_1) ? kBadLat1 : kOk;
}

// On the equator Bonne's cone becomes a cylinder that it cannot draw; an infinite
// parallel, which PROJ refuses, is none at all.
Outcome check_bonne(CoordSystem*, SetupWork& work) {
  const double lat_1 = work.keys.number("rlat_1");
  if (!std::isfinite(lat_1)) return kBadLat1;
  return std::fabs(lat_1) < kParallelTolerance ? kLat1Zero : kOk;
}

// Both parallels given, apart, and not symmetric about the equator.
Outcome check_secant_conic(CoordSystem*, SetupWork& work) {
  const OwnKeys& k = work.keys;
  if (!k.present("rlat_1") || !k.present("rlat_2")) return kLatMissing;
  const double half_difference = 0.5 * (k.number("rlat_2") - k.number("rlat_1"));
  const bool unusable = std::fabs(half_difference) < kParallelTolerance ||
                        std::fabs(half_sum(k)) < kParallelTolerance;
  return unusable ? kBadLatPair : kOk;
}

// The perspective conic's centre must lie less than a quarter turn from the mean
// parallel.
Outcome check_pconic(CoordSystem* cs, SetupWork& work) {
  const Outcome outcome = check_secant_conic(cs, work);
  if (!outcome.goes_on()) return outcome;
  return std::fabs(cs->lat_0 - half_sum(work.keys)) - kParallelTolerance >= M_PI_2 ? kBadLat0Pconic
                                                                                   : kOk;
}

}  // namespace qvn
