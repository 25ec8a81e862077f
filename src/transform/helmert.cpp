#include "transform/helmert.hpp"

#include <cmath>

namespace qvn {
namespace {

// A parameter that read as no number (an unreadable towgs84 value is kept as it
// read) leaves the point at no place; it is marked missing, as the geocentric
// conversions mark theirs, so that no stage takes its other coordinates for a place.
void mark_if_no_place(double& x, double& y, double z) {
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(z))) x = y = kMissingValue;
}

}  // namespace

// Seven parameters in the position-vector convention with small rotation angles.
// The way back takes off the translation and the scale and applies the transpose of
// the linearised rotation matrix: its inverse to first order in the angles, so a round
// trip moves a point by the angles' squares (about 0.6 mm for Potsdam's).
void shift_to_wgs84(const CoordSystem* cs, const Points& points) {
  const double* p = cs->datum_params;
  const double dx = p[0], dy = p[1], dz = p[2], rx = p[3], ry = p[4], rz = p[5], m = p[6];
  if (cs->datum_type == kDatum3Param) {
    for_each_point_xyz(points, [&](double& x, double& y, double& z) {
      x += dx;
      y += dy;
      z += dz;
      mark_if_no_place(x, y, z);
    });
    return;
  }
  for_each_point_xyz(points, [&](double& x, double& y, double& z) {
    const double X = x, Y = y, Z = z;
    x = m * (X - rz * Y + ry * Z) + dx;
    y = m * (rz * X + Y - rx * Z) + dy;
    z = m * (-ry * X + rx * Y + Z) + dz;
    mark_if_no_place(x, y, z);
  });
}

void shift_from_wgs84(const CoordSystem* cs, const Points& points) {
  const double* p = cs->datum_params;
  const double dx = p[0], dy = p[1], dz = p[2], rx = p[3], ry = p[4], rz = p[5], m = p[6];
  if (cs->datum_type == kDatum3Param) {
    for_each_point_xyz(points, [&](double& x, double& y, double& z) {
      x -= dx;
      y -= dy;
      z -= dz;
      mark_if_no_place(x, y, z);
    });
    return;
  }
  for_each_point_xyz(points, [&](double& x, double& y, double& z) {
    const double u = (x - dx) / m, v = (y - dy) / m, w = (z - dz) / m;
    x = u + rz * v - ry * w;
    y = -rz * u + v + rx * w;
    z = ry * u - rx * v + w;
    mark_if_no_place(x, y, z);
  });
}

}  // namespace qvn
