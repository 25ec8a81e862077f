// Control points of the projections that are built on two or three given points
// (chamb, tpeqd), and the great-circle arc between two of them.
#pragma once

#include <cmath>
#include <cstdint>

#include "definitions/projections/inverse_sine_guard.hpp"

namespace qvn {

// Control points closer than this (radians of arc) count as one.
inline constexpr double kCoincidence = 1e-9;

struct ControlPoint {
  double lat, lon;
};

// Great-circle distance by the half-versine form, exact also for near points.
inline double arc_between(ControlPoint p, ControlPoint q, int32_t* error) {
  const double half_dlat = std::sin(0.5 * (q.lat - p.lat));
  const double half_dlon = std::sin(0.5 * (q.lon - p.lon));
  const double h = half_dlat * half_dlat + std::cos(p.lat) * std::cos(q.lat) * half_dlon * half_dlon;
  return 2 * guarded_asin(std::sqrt(h), error);
}

}  // namespace qvn
