// The projections' own checks (made before PROJ is asked, each giving the module's
// refusal code) and forward domain tests. Each family has its own file.
#pragma once

#include "definitions/projections/registry.hpp"

namespace qvn {

// conic_checks.cpp
int32_t check_aea(CoordSystem* cs, SetupWork& work);
int32_t check_lcc(CoordSystem* cs, SetupWork& work);
int32_t check_lcca(CoordSystem* cs, SetupWork& work);

// mercator_checks.cpp
int32_t check_merc(CoordSystem* cs, SetupWork& work);
int32_t check_utm(CoordSystem* cs, SetupWork& work);
int32_t within_quarter_turn(const CoordSystem* cs, XY point);  // tmerc, utm

// chamb_check.cpp
int32_t check_chamb(CoordSystem* cs, SetupWork& work);

// oblique_transformation.cpp
int32_t check_ob_tran(CoordSystem* cs, SetupWork& work);

}  // namespace qvn
