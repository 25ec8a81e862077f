#include <cmath>

#include "definitions/projections/checks.hpp"
#include "definitions/projections/setup_work.hpp"
#include "definitions/projections/standard_parallels.hpp"
#include "host/error_codes.hpp"

namespace qvn {

int32_t check_aea(CoordSystem*, SetupWork& work) {
  const double lat_1 = work.keys.number("rlat_1"), lat_2 = work.keys.number("rlat_2");
  const int32_t code = parallels_usable(lat_1, lat_2);
  if (code != kOk) return code;
  return beyond_pole(lat_1) || beyond_pole(lat_2) ? kBadLat1 : kOk;
}

// Without lat_2 the cone touches at lat_1 alone. A conformal cone cannot touch at a
// pole either: PROJ refuses a parallel within 1e-10 of one.
int32_t check_lcc(CoordSystem*, SetupWork& work) {
  const double lat_1 = work.keys.number("rlat_1");
  const double lat_2 = work.keys.present("rlat_2") ? work.keys.number("rlat_2") : lat_1;
  const int32_t code = parallels_usable(lat_1, lat_2);
  if (code != kOk) return code;
  const auto unusable = [](double lat) { return std::fabs(lat) > M_PI_2 - kParallelTolerance; };
  return unusable(lat_1) || unusable(lat_2) ? kBadLat1 : kOk;
}

// The cone of lcca is fixed by its central latitude, which must be given and not 0.
int32_t check_lcca(CoordSystem* cs, SetupWork&) {
  if (!param_present(cs->params, "tlat_0", &cs->error)) return kLccaNoLat0;
  return cs->lat_0 == 0.0 ? kLccaLat0Zero : kOk;
}

}  // namespace qvn
