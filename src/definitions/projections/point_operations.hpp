// The operations a PROJ-backed object carries: one point forward or inverse through
// its PROJ projection, and the release of the record with its PROJ objects.
#pragma once

#include "definitions/coord_system.hpp"

namespace qvn {

XY project_forward(XY point, CoordSystem* cs);
XY project_inverse(XY point, CoordSystem* cs);
void release_projection_record(CoordSystem* cs);

}  // namespace qvn
