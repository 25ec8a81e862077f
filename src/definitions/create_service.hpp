// The create service (method-table slot 0): definition text to coordinate-system object.
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"

namespace qvn {

CoordSystem* create_service(const char* definition, int32_t* error);

}  // namespace qvn
