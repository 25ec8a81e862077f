// Figures, named numbers and small angle helpers that the definitions and the
// transform share: each fact once, named for its job.
#pragma once

#include <cmath>

namespace qvn {

// An ellipsoid by its semi-major axis and eccentricity squared.
struct Ellipsoid {
  double a;
  double es;
  double b() const { return a * std::sqrt(1 - es); }  // the semi-minor axis
};

inline constexpr double kWgs84A = 6378137.0;
// The WGS84 figure that a grid-shift datum is tied to: the far side of the shift,
// on which the datum stage goes on.
inline constexpr Ellipsoid kWgs84GridShiftFarSide{kWgs84A, 0.0066943799901413165};
// The eccentricity squared that the create service compares a figure with when it
// recognises a WGS84 datum (to kSameFigureTolerance).
inline constexpr double kWgs84RecognitionEs = 0.00669437999;
// Eccentricities squared closer than this count as one figure.
inline constexpr double kSameFigureTolerance = 5e-11;

// Beyond this magnitude (radians) a longitude is no coordinate: PROJ refuses it.
inline constexpr double kLongitudeLimit = 10;

// Coordinates name a place only when each is a number: a NaN beside a number, or an
// infinity, is no position on any figure. The test is quiet (no invalid-operation
// flag for a quiet NaN), so it may come before any comparison.
inline bool is_place(double x, double y) { return std::isfinite(x) && std::isfinite(y); }
inline bool is_place(double x, double y, double z) { return is_place(x, y) && std::isfinite(z); }

// The haversine of the great-circle distance between two points that lie dlat and
// dlon apart, at latitudes lat_p and lat_q: sin^2(dlat/2) + cos cos sin^2(dlon/2).
// Unlike the cosine form it keeps its precision for near points.
inline double haversine(double dlat, double dlon, double lat_p, double lat_q) {
  const double half_dlat = std::sin(dlat / 2);
  const double half_dlon = std::sin(dlon / 2);
  return half_dlat * half_dlat + std::cos(lat_p) * std::cos(lat_q) * half_dlon * half_dlon;
}

// The angle in (-pi, pi] that names the same direction.
inline double wrap_half_turn(double angle) { return std::remainder(angle, 2 * M_PI); }

}  // namespace qvn
