// The caller's point arrays as a transform sees them, and the walk over the points
// that every step makes: in order, skipping each point whose x is a NaN (a missing
// value, which leaves the call exactly as it came).
#pragma once

#include <cmath>
#include <cstdint>

namespace qvn {

struct Points {
  int32_t count;
  int32_t stride;  // in doubles, never 0
  double* x;
  double* y;
  double* z;       // may be null where a step needs no heights
};

// f(double& x, double& y, double& z) for every point that is not missing; only for
// steps that use z.
template <typename F>
void for_each_point_xyz(const Points& p, F f) {
  double* x = p.x;
  double* y = p.y;
  double* z = p.z;
  for (int32_t i = 0; i < p.count; ++i, x += p.stride, y += p.stride, z += p.stride)
    if (!std::isnan(*x)) f(*x, *y, *z);
}

// f(double& x, double& y) for every point that is not missing.
template <typename F>
void for_each_point_xy(const Points& p, F f) {
  double* x = p.x;
  double* y = p.y;
  for (int32_t i = 0; i < p.count; ++i, x += p.stride, y += p.stride)
    if (!std::isnan(*x)) f(*x, *y);
}

// Multiplies X, Y and Z of every point by k: geocentric units to or from metres,
// which the conversions take on all three axes.
inline void scale_xyz(double k, const Points& p) {
  for_each_point_xyz(p, [k](double& x, double& y, double& z) {
    x *= k;
    y *= k;
    z *= k;
  });
}

}  // namespace qvn
