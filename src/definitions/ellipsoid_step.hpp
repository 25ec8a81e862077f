// The ellipsoid step of the create service: the semi-major axis and the eccentricity
// squared from R, a named ellipsoid, a and one shape key, then an optional sphere of
// equal area, volume, mean or latitude-bound radius.
#pragma once

#include "definitions/outcome.hpp"
#include "definitions/param_list.hpp"

namespace qvn {

// Goes on, fails with the step's code (-9, -10, -13, a lookup fault), or ends quietly
// without host memory. The list ends where it ended before.
Outcome ellipsoid_step(ParamEntry* list, double* a, double* es);

}  // namespace qvn
