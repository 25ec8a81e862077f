// The datum step of the create service: the datum type and the seven datum
// parameters, with the entries a named datum supplies appended to the list.
#pragma once

#include "definitions/coord_system.hpp"
#include "definitions/outcome.hpp"

namespace qvn {

// The area that a named datum's definition entry is fetched into, its zero byte included.
inline constexpr int32_t kDatumDefinitionArea = 256;

// Goes on, fails with -9 for a datum name in no row, or ends quietly without host
// memory.
Outcome datum_step(ParamEntry* list, CoordSystem* cs);

}  // namespace qvn
