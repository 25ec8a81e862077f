// Control points of the projections that are built on two or three given points
// (chamb, tpeqd), and the great-circle arc between two of them.
#pragma once

#include <cmath>
#include <cstdint>

#include "definitions/geodesy.hpp"
#include "definitions/projections/inverse_sine_guard.hpp"

namespace qvn {

// Control points closer than this (radians of arc) count as one.
inline constexpr double kCoincidence = 1e-9;

struct ControlPoint {
  double lat, lon;
};

// Great-circle distance, exact also for near points.
inline double arc_between(ControlPoint p, ControlPoint q, int32_t* error) {
  const double h = haversine(q.lat - p.lat, q.lon - p.lon, p.lat, q.lat);
  return 2 * guarded_asin(std::sqrt(h), error);
}

}  // namespace qvn
