// The projections' own checks (made before PROJ is asked, each giving the module's
// refusal code) and forward domain tests. Each family has its own file.
#pragma once

#include "definitions/projections/registry.hpp"

namespace qvn {

// conic_checks.cpp
Outcome check_two_parallel_conic(CoordSystem* cs, SetupWork& work);  // aea, eqdc
Outcome check_lcc(CoordSystem* cs, SetupWork& work);
Outcome check_lcca(CoordSystem* cs, SetupWork& work);
Outcome check_leac(CoordSystem* cs, SetupWork& work);
Outcome check_bonne(CoordSystem* cs, SetupWork& work);
Outcome check_secant_conic(CoordSystem* cs, SetupWork& work);  // euler, imw_p, murd*, tissot, vitk1
Outcome check_pconic(CoordSystem* cs, SetupWork& work);

// mercator_checks.cpp
Outcome check_merc(CoordSystem* cs, SetupWork& work);
Outcome check_utm(CoordSystem* cs, SetupWork& work);
int32_t within_quarter_turn(const CoordSystem* cs, XY point);  // tmerc, utm

// chamb_check.cpp
Outcome check_chamb(CoordSystem* cs, SetupWork& work);

// oblique_transformation.cpp
Outcome check_ob_tran(CoordSystem* cs, SetupWork& work);

// cylindrical_checks.cpp
Outcome check_cea(CoordSystem* cs, SetupWork& work);
Outcome check_eqc(CoordSystem* cs, SetupWork& work);
Outcome check_omerc(CoordSystem* cs, SetupWork& work);
Outcome check_labrd(CoordSystem* cs, SetupWork& work);
Outcome check_lsat(CoordSystem* cs, SetupWork& work);

// satellite_view_checks.cpp
Outcome check_perspective(CoordSystem* cs, SetupWork& work);  // nsper, tpers
Outcome check_geos(CoordSystem* cs, SetupWork& work);
Outcome check_ups(CoordSystem* cs, SetupWork& work);
Outcome check_tpeqd(CoordSystem* cs, SetupWork& work);

// pseudocylindrical_checks.cpp
Outcome check_wintri(CoordSystem* cs, SetupWork& work);
Outcome check_lagrng(CoordSystem* cs, SetupWork& work);
Outcome check_loxim(CoordSystem* cs, SetupWork& work);
Outcome check_hammer(CoordSystem* cs, SetupWork& work);
Outcome check_oea(CoordSystem* cs, SetupWork& work);
Outcome check_urmfps(CoordSystem* cs, SetupWork& work);
Outcome check_urm5(CoordSystem* cs, SetupWork& work);
Outcome check_fouc_s(CoordSystem* cs, SetupWork& work);
Outcome check_gn_sinu(CoordSystem* cs, SetupWork& work);

// fixed_figure_checks.cpp
Outcome check_krovak(CoordSystem* cs, SetupWork& work);
Outcome check_modified_stereographic(CoordSystem* cs, SetupWork& work);  // alsk, gs50
Outcome check_gs48(CoordSystem* cs, SetupWork& work);

}  // namespace qvn
