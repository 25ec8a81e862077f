// The part of PROJ's definition that every projected object shares: the figure,
// the common keys the definition gives, and the flags that are set.
#pragma once

#include "definitions/coord_system.hpp"
#include "definitions/projections/definition_text.hpp"

namespace qvn {

void append_common_part(const CoordSystem* cs, DefinitionText* text);

}  // namespace qvn
