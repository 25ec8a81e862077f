#include "transform/transform_service.hpp"

#include "host/error_codes.hpp"
#include "transform/stages.hpp"

namespace qvn {
namespace {

void add_to_longitudes(double offset, const Points& points) {
  for_each_point_xy(points, [offset](double& x, double&) { x += offset; });
}

}  // namespace

// The stages run in a fixed order, each over every point, with the prime-meridian
// offsets between them; the first code that ends a stage ends the call.
int32_t transform_service(CoordSystem* src, CoordSystem* dst, int32_t count, int32_t stride,
                          double* x, double* y, double* z) {
  // The host passes a count of zero or more and a positive stride. A negative one
  // converts no point, so nothing outside the caller's arrays is ever reached.
  const bool no_points = count < 0 || stride < 0;
  const Points points{no_points ? 0 : count, stride <= 0 ? 1 : stride, x, y, z};
  dst->error = kOk;
  if (const int32_t code = source_stage(src, points)) return code;
  if (src->prime_meridian != 0.0) add_to_longitudes(src->prime_meridian, points);
  if (const int32_t code = datum_stage(src, dst, points)) return code;
  if (dst->prime_meridian != 0.0) add_to_longitudes(-dst->prime_meridian, points);
  return destination_stage(dst, points);
}

}  // namespace qvn
