#include "transform/point_policy.hpp"

#include <cmath>

#include "host/error_codes.hpp"

namespace qvn {

PointFate point_fate(int32_t code, int32_t count) {
  if (code == kOk) return PointFate::kWrite;
  // The system's domain and range errors only ever cost the one point.
  if (code == kDomainError || code == kRangeError) return PointFate::kMark;
  // Any other code ends a call of one point; among several, a transient one marks
  // only its point.
  if (count == 1) return PointFate::kEnd;
  return is_transient(code) ? PointFate::kMark : PointFate::kEnd;
}

int32_t project_points(PointOperation step, CoordSystem* cs, const Points& points) {
  for (int32_t i = 0; i < points.count; ++i) {
    double& x = points.x[points.at(i)];
    double& y = points.y[points.at(i)];
    if (std::isnan(x)) continue;
    const XY result = step(XY{x, y}, cs);
    switch (point_fate(cs->error, points.count)) {
      case PointFate::kWrite:
        x = result.x;
        y = result.y;
        break;
      case PointFate::kMark:
        x = kMissingValue;
        y = kMissingValue;
        break;
      case PointFate::kEnd:
        return cs->error;
    }
  }
  return kOk;
}

}  // namespace qvn
