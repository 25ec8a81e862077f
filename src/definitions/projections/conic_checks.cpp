#include <cmath>

#include "definitions/projections/checks.hpp"
#include "definitions/projections/setup_work.hpp"
#include "definitions/projections/standard_parallels.hpp"
#include "host/error_codes.hpp"

namespace qvn {

int32_t check_aea(CoordSystem*, SetupWork& work) {
  return parallels_usable(work.keys.number("rlat_1"), work.keys.number("rlat_2"));
}

// Without lat_2 the cone touches at lat_1 alone.
int32_t check_lcc(CoordSystem*, SetupWork& work) {
  const double lat_1 = work.keys.number("rlat_1");
  const double lat_2 = work.keys.present("rlat_2") ? work.keys.number("rlat_2") : lat_1;
  return parallels_usable(lat_1, lat_2);
}

// The cone of lcca is fixed by its central latitude, which must be given and not 0.
int32_t check_lcca(CoordSystem* cs, SetupWork&) {
  if (!param_present(cs->params, "tlat_0", &cs->error)) return kLccaNoLat0;
  return cs->lat_0 == 0.0 ? kLccaLat0Zero : kOk;
}

}  // namespace qvn
