// The caller's point arrays as a transform sees them, and the walk over the points
// that every step makes: in order, skipping each point whose x is a NaN (a missing
// value, which leaves the call exactly as it came).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace qvn {

struct Points {
  int32_t count;
  int32_t stride;  // in doubles, never 0
  double* x;
  double* y;
  double* z;       // may be null where a step needs no heights

  // Index of point i. Only the points' own addresses are ever formed: a walk that
  // stepped a pointer on by the stride would form one beyond the arrays after the
  // last point, which a large stride (any is valid for one point) wraps around.
  size_t at(int32_t i) const { return size_t(i) * size_t(stride); }
};

// f(double& x, double& y, double& z) for every point that is not missing; only for
// steps that use z.
template <typename F>
void for_each_point_xyz(const Points& p, F f) {
  for (int32_t i = 0; i < p.count; ++i) {
    const size_t k = p.at(i);
    if (!std::isnan(p.x[k])) f(p.x[k], p.y[k], p.z[k]);
  }
}

// f(double& x, double& y) for every point that is not missing.
template <typename F>
void for_each_point_xy(const Points& p, F f) {
  for (int32_t i = 0; i < p.count; ++i) {
    const size_t k = p.at(i);
    if (!std::isnan(p.x[k])) f(p.x[k], p.y[k]);
  }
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
