// Geodetic <-> geocentric conversions through PROJ's `cart` operation, made in the
// object's own PROJ context on first use and kept with the object.
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"
#include "definitions/geodesy.hpp"
#include "transform/points.hpp"

namespace qvn {

// Which figure a conversion works on: the object's defined one, or WGS84 (the far
// side of a grid shift). Also its slot among the projection fields' geocentric conversions.
enum class Figure : int32_t { kDefined = 0, kWgs84 = 1 };

inline Ellipsoid figure_of(const CoordSystem* cs, Figure figure) {
  return figure == Figure::kWgs84 ? kWgs84GridShiftFarSide : Ellipsoid{cs->a_defined, cs->es_defined};
}

// The conversion for the figure, or null when the set-up is refused: an axis not
// greater than 0, or the semi-minor axis a*sqrt(1 - es) longer than a.
PJconsts* geocentric_setup(CoordSystem* cs, Figure figure);

// Longitude x, latitude y (radians), height z to X, Y, Z in place; false (point
// unchanged) for a point that is no place (a NaN or an infinity among the three),
// which PROJ never sees, or for a latitude beyond a pole.
bool geodetic_to_geocentric(PJconsts* cart, double* x, double* y, double* z);

// X, Y, Z to longitude, latitude, height in place; false (point unchanged) for a
// point that is no place, which PROJ never sees, or when the result is no number.
bool geocentric_to_geodetic(PJconsts* cart, double* x, double* y, double* z);

// The same for every point that is not missing; a point the conversion refuses
// gets the missing value, without a code.
void points_to_geocentric(PJconsts* cart, const Points& points);
void points_to_geodetic(PJconsts* cart, const Points& points);

}  // namespace qvn
