#include "transform/point_policy.hpp"

#include "host/error_codes.hpp"

namespace qvn {

PointFate failed_point_fate(int32_t code, int32_t count) {
  // The system's domain and range errors only ever cost the one point.
  if (code == kDomainError || code == kRangeError) return PointFate::kMark;
  // Any other code ends a call of one point; among several, a transient one marks
  // only its point.
  if (count == 1) return PointFate::kEnd;
  return is_transient(code) ? PointFate::kMark : PointFate::kEnd;
}

}  // namespace qvn
