// The ellipsoid step of the create service: the semi-major axis and the eccentricity
// squared from R, a named ellipsoid, a and one shape key, then an optional sphere of
// equal area, volume, mean or latitude-bound radius.
#pragma once

#include <cstdint>

#include "definitions/param_list.hpp"

namespace qvn {

// 0, or the code of the step (-9, -10, -13, a lookup fault), or kQuietEnd without
// host memory. The list ends where it ended before.
int32_t ellipsoid_step(ParamEntry* list, double* a, double* es);

}  // namespace qvn
