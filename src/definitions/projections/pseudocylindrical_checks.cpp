// Checks of the pseudocylindrical and other world projections with own keys:
// wintri, lagrng, loxim and hammer, oea, urmfps and urm5, fouc_s and gn_sinu.
#include <cmath>

#include "definitions/projections/checks.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

constexpr double kParallelAtPoleTolerance = 1e-10;
constexpr double kLoximTolerance = 1e-8;

// urmfps and urm5 scale by n, which must be given within (0, 1].
bool n_usable(const OwnKeys& k) {
  const double n = k.number("dn");
  return k.present("dn") && n > 0 && n <= 1;
}

}  // namespace

Outcome check_wintri(CoordSystem*, SetupWork& work) {
  if (!work.keys.present("rlat_1")) return kOk;
  return std::cos(work.keys.number("rlat_1")) == 0.0 ? kBadLat1 : kOk;
}

Outcome check_lagrng(CoordSystem*, SetupWork& work) {
  if (!(work.keys.number("dW") > 0)) return kBadWOrM;
  const double sin_lat_1 = std::sin(work.keys.number("rlat_1"));
  return std::fabs(std::fabs(sin_lat_1) - 1) < kParallelAtPoleTolerance ? kBadLat1 : kOk;
}

Outcome check_loxim(CoordSystem*, SetupWork& work) {
  return std::cos(work.keys.number("rlat_1")) < kLoximTolerance ? kBadLat1 : kOk;
}

// hammer takes the magnitudes of W and M; a given zero leaves nothing to scale by.
Outcome check_hammer(CoordSystem*, SetupWork& work) {
  constexpr const char* kScales[] = {"dW", "dM"};
  for (const char* key : kScales)
    if (work.keys.present(key) && std::fabs(work.keys.number(key)) == 0) return kBadWOrM;
  return kOk;
}

Outcome check_oea(CoordSystem*, SetupWork& work) {
  const bool usable = work.keys.number("dn") > 0 && work.keys.number("dm") > 0;
  return usable ? kOk : kBadNOrM;
}

Outcome check_urmfps(CoordSystem*, SetupWork& work) { return n_usable(work.keys) ? kOk : kBadN; }

// urm5 divides by n and by the cosine of its azimuth seen through n; PROJ refuses
// where either vanishes, and the module gives urmfps's code for n.
Outcome check_urm5(CoordSystem*, SetupWork& work) {
  if (!n_usable(work.keys)) return kBadN;
  const double t = work.keys.number("dn") * std::sin(work.keys.number("ralpha"));
  return 1 - t * t > 0 ? kOk : kBadN;
}

Outcome check_fouc_s(CoordSystem*, SetupWork& work) {
  const double n = work.keys.number("dn");
  return n < 0 || n > 1 ? kBadProjectionParameter : kOk;
}

// Both series exponents given; PROJ also refuses n not above 0 and m below 0, where
// the series would divide by zero or take the root of a negative number.
Outcome check_gn_sinu(CoordSystem* cs, SetupWork& work) {
  const OwnKeys& k = work.keys;
  if (!k.present("dn") || !k.present("dm")) return kBadProjectionParameter;
  if (!(k.number("dn") > 0 && k.number("dm") >= 0)) return kBadProjectionParameter;
  // With m = 0 the forward takes the latitude's inverse sine instead of iterating, so
  // the one way it can fail is that sine's guard.
  if (k.number("dm") == 0) projection_of(cs).forward_failure = kSineBeyondOne;
  return kOk;
}

}  // namespace qvn
