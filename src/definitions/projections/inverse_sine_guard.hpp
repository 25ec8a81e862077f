// The inverse sine of a setup computation whose argument may stray past 1 by
// rounding: clamped, and a magnitude beyond 1.00000000000001 leaves -19 in *error.
#pragma once

#include <cmath>
#include <cstdint>

#include "host/error_codes.hpp"

namespace qvn {

inline double guarded_asin(double v, int32_t* error) {
  constexpr double kTolerance = 1.00000000000001;
  const double magnitude = std::fabs(v);
  if (magnitude < 1.0) return std::asin(v);
  if (magnitude > kTolerance) *error = kSineBeyondOne;
  return v < 0 ? -M_PI_2 : M_PI_2;
}

}  // namespace qvn
