// The datum step of the create service: the datum type and the seven datum
// parameters, with the entries a named datum supplies appended to the list.
#pragma once

#include "definitions/coord_system.hpp"
#include "definitions/outcome.hpp"

namespace qvn {

// Goes on, fails with -9 for a datum name in no row, or ends quietly without host
// memory.
Outcome datum_step(ParamEntry* list, CoordSystem* cs);

}  // namespace qvn
