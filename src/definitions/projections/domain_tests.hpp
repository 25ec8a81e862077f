// Forward domain tests for points where a projection is undefined although PROJ
// answers a number there (a huge or infinite value, or one from rounding alone).
#pragma once

#include "definitions/projections/registry.hpp"

namespace qvn {

// merc: within 1e-10 rad of either pole, where y grows without bound.
int32_t off_the_poles(const CoordSystem* cs, XY point);

// stere, ups on an ellipsoid: next to the antipode of the projection centre (lat_0
// and the central meridian; the opposite pole for a polar aspect), which goes to
// infinity and where PROJ's ellipsoidal form answers infinity or rounding noise.
// The bound is the one PROJ's spherical form refuses within.
int32_t short_of_the_antipode(const CoordSystem* cs, XY point);

}  // namespace qvn
