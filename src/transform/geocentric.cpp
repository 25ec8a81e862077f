#include "transform/geocentric.hpp"

#include <proj.h>

#include <cmath>

#include "definitions/geodesy.hpp"
#include "definitions/numbers.hpp"
#include "definitions/projections/definition_text.hpp"

namespace qvn {

PJconsts* geocentric_setup(CoordSystem* cs, Figure figure) {
  PJconsts*& slot = projection_of(cs).geocentric[static_cast<int32_t>(figure)];
  if (slot != nullptr) return slot;
  const Ellipsoid ellipsoid = figure_of(cs, figure);
  const double b = ellipsoid.es == 0.0 ? ellipsoid.a : ellipsoid.a * std::sqrt(1.0 - ellipsoid.es);
  if (!(ellipsoid.a > 0.0) || !(b > 0.0) || b > ellipsoid.a) return nullptr;
  // The figure is the one of a and b: where b comes out equal to a (an
  // eccentricity squared too small to shorten it, of either sign) it is a sphere,
  // which PROJ is then also told, as it refuses any negative eccentricity.
  const double es = b == ellipsoid.a ? 0.0 : ellipsoid.es;
  // Written without the locale: a host's comma-decimal locale must not reach PROJ.
  DefinitionText definition;
  definition.append("+proj=cart +a=");
  definition.append_number(ellipsoid.a);
  definition.append(" +es=");
  definition.append_number(es);
  slot = proj_create(projection_of(cs).context, definition.c_str());
  return slot;
}

bool geodetic_to_geocentric(PJconsts* cart, double* x, double* y, double* z) {
  // No place is ever handed to PROJ, nor an infinite longitude to the reduction below.
  if (!is_place(*x, *y, *z)) return false;
  PJ_COORD c;
  c.lpzt = {*x, *y, *z, 0.0};
  // PROJ refuses longitudes beyond the limit; the conversion is periodic in the
  // longitude, so such points are brought back by whole turns.
  if (!(std::fabs(c.lpzt.lam) <= kLongitudeLimit)) c.lpzt.lam = std::remainder(c.lpzt.lam, 2 * M_PI);
  c = proj_trans(cart, PJ_FWD, c);
  // PROJ refuses a point beyond a pole (HUGE_VAL), and numbers near the largest double
  // overflow: neither result is a place.
  if (!is_place(c.xyz.x, c.xyz.y, c.xyz.z)) {
    proj_errno_reset(cart);
    return false;
  }
  *x = c.xyz.x;
  *y = c.xyz.y;
  *z = c.xyz.z;
  return true;
}

bool geocentric_to_geodetic(PJconsts* cart, double* x, double* y, double* z) {
  if (!is_place(*x, *y, *z)) return false;
  PJ_COORD c;
  c.xyzt = {*x, *y, *z, 0.0};
  c = proj_trans(cart, PJ_INV, c);
  if (!is_place(c.lpz.lam, c.lpz.phi)) return false;
  *x = c.lpz.lam;
  *y = c.lpz.phi;
  *z = c.lpz.z;
  return true;
}

void points_to_geocentric(PJconsts* cart, const Points& points) {
  for_each_point_xyz(points, [cart](double& x, double& y, double& z) {
    if (!geodetic_to_geocentric(cart, &x, &y, &z)) x = y = kMissingValue;
  });
}

void points_to_geodetic(PJconsts* cart, const Points& points) {
  for_each_point_xyz(points, [cart](double& x, double& y, double& z) {
    if (!geocentric_to_geodetic(cart, &x, &y, &z)) x = y = kMissingValue;
  });
}

}  // namespace qvn
