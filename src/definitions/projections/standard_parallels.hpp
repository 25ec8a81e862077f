// The standard parallels of the conics that take two of them (aea, eqdc, lcc, leac).
#pragma once

#include <cmath>
#include <cstdint>

#include "host/error_codes.hpp"

namespace qvn {

inline constexpr double kParallelTolerance = 1e-10;

// Standard parallels symmetric about the equator leave the cone without a slope.
inline int32_t parallels_usable(double lat_1, double lat_2) {
  return std::fabs(lat_1 + lat_2) < kParallelTolerance ? kSymmetricParallels : kOk;
}

// PROJ builds no cone on a parallel past a pole and refuses such a definition;
// the module names the parallel unusable (kBadLat1).
inline bool beyond_pole(double lat) { return std::fabs(lat) > M_PI_2; }

}  // namespace qvn
