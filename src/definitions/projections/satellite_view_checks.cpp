// Checks of the projections seen from a point in space (geos, nsper, tpers), of
// ups, and of the two-point equidistant projection.
#include <cmath>
#include <cstring>

#include "definitions/param_list.hpp"
#include "definitions/projections/checks.hpp"
#include "definitions/projections/control_points.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

// Beyond this many semi-major axes PROJ refuses the viewing height: the view has
// become a parallel projection.
constexpr double kFarthestView = 1e10;

bool sweep_axis(const char* sweep) {
  return std::strcmp(sweep, "x") == 0 || std::strcmp(sweep, "y") == 0;
}

}  // namespace

// The viewing height: above the surface, and near enough for a perspective.
Outcome check_perspective(CoordSystem* cs, SetupWork& work) {
  const double h = work.keys.number("dh");
  if (!(h > 0)) return kBadHeight;
  return cs->a > 0 && h / cs->a > kFarthestView ? kBadHeight : kOk;
}

// The geostationary view is a perspective one that lies over the equator and sweeps
// about x or y.
Outcome check_geos(CoordSystem* cs, SetupWork& work) {
  const Outcome outcome = check_perspective(cs, work);
  if (!outcome.goes_on()) return outcome;
  if (cs->lat_0 != 0.0) return kBadPrimeMeridianOrCentralLatitude;
  const char* sweep = param_text(cs->params, "ssweep");
  return sweep != nullptr && !sweep_axis(sweep) ? kBadSweep : kOk;
}

// UPS is centred on its pole whatever lat_0 says; the object's central latitude is
// that pole, so that the far pole is refused as the antipode of the centre.
Outcome check_ups(CoordSystem* cs, SetupWork& work) {
  if (cs->es == 0.0) return kSphereNotAllowed;
  cs->lat_0 = work.keys.flag("bsouth") ? -M_PI_2 : M_PI_2;
  return kOk;
}

// The two control points must differ: as given, and as places on the sphere (the
// same pole, or longitudes a whole turn apart), where PROJ refuses them too.
Outcome check_tpeqd(CoordSystem* cs, SetupWork& work) {
  const OwnKeys& k = work.keys;
  const ControlPoint first = {k.number("rlat_1"), k.number("rlon_1")};
  const ControlPoint second = {k.number("rlat_2"), k.number("rlon_2")};
  if (first.lat == second.lat && first.lon == second.lon) return kControlPointsCoincide;
  return arc_between(first, second, &cs->error) <= kCoincidence ? kControlPointsCoincide : kOk;
}

}  // namespace qvn
