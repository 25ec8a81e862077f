// The datum step of the create service: the datum type and the seven datum
// parameters, with the entries a named datum supplies appended to the list.
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"

namespace qvn {

// 0, -9 for a datum name in no row, or kQuietEnd without host memory.
int32_t datum_step(ParamEntry* list, CoordSystem* cs);

}  // namespace qvn
