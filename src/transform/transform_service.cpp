#include "transform/transform_service.hpp"

#include "host/error_codes.hpp"

namespace qvn {

// Not built yet: every call fails.
int32_t transform_service(CoordSystem*, CoordSystem*, int32_t, int32_t, double*, double*, double*) {
  return kGeocentricSetup;
}

}  // namespace qvn
