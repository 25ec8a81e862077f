// The grid-shift application of a grid-shift datum (datum type 3).
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"

namespace qvn {

// Builds the object's grid list from its `nadgrids` value on first use (a failed
// parse leaves it unbuilt, so a later call parses again) and applies it to count
// points. No record ever has a shift table, so nothing covers any point and no point
// moves, whichever the direction: with at least one record and one point the result
// is -38, else 0 (or the parse's -38).
int32_t grid_shift_apply(CoordSystem* cs, int32_t count);

}  // namespace qvn
