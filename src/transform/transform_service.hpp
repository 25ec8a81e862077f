// The transform service (method-table slot 1): points from one system to another, in place.
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"

namespace qvn {

int32_t transform_service(CoordSystem* src, CoordSystem* dst, int32_t count, int32_t stride,
                          double* x, double* y, double* z);

}  // namespace qvn
