// The run itself: the module loaded through our host as a host loads it, every
// definition of the grid created, converted forward and inverse and ended, every
// result written as its bits with the call's code, the objects' codes, the failed
// points and the host raises; around every call into the module, a check that the
// caller's floating-point state comes back as it was.
#pragma once

#include <cstdio>
#include <vector>

#include "grid.hpp"

namespace gridbits {

// The results go to out, each call after which the caller's floating-point state was
// not as before to faults. Gives back the number of such calls, or -1 when the module
// cannot be loaded.
int convert_grid(const std::vector<Definition>& grid, std::FILE* out, std::FILE* faults);

}  // namespace gridbits
