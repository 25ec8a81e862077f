// The projections' own checks (made before PROJ is asked, each giving the module's
// refusal code) and forward domain tests. Each family has its own file.
#pragma once

#include "definitions/projections/registry.hpp"

namespace qvn {

// conic_checks.cpp
int32_t check_two_parallel_conic(CoordSystem* cs, SetupWork& work);  // aea, eqdc
int32_t check_lcc(CoordSystem* cs, SetupWork& work);
int32_t check_lcca(CoordSystem* cs, SetupWork& work);
int32_t check_leac(CoordSystem* cs, SetupWork& work);
int32_t check_bonne(CoordSystem* cs, SetupWork& work);
int32_t check_secant_conic(CoordSystem* cs, SetupWork& work);  // euler, imw_p, murd*, tissot, vitk1
int32_t check_pconic(CoordSystem* cs, SetupWork& work);

// mercator_checks.cpp
int32_t check_merc(CoordSystem* cs, SetupWork& work);
int32_t check_utm(CoordSystem* cs, SetupWork& work);
int32_t within_quarter_turn(const CoordSystem* cs, XY point);  // tmerc, utm

// chamb_check.cpp
int32_t check_chamb(CoordSystem* cs, SetupWork& work);

// oblique_transformation.cpp
int32_t check_ob_tran(CoordSystem* cs, SetupWork& work);

// cylindrical_checks.cpp
int32_t check_cea(CoordSystem* cs, SetupWork& work);
int32_t check_eqc(CoordSystem* cs, SetupWork& work);
int32_t check_omerc(CoordSystem* cs, SetupWork& work);
int32_t check_labrd(CoordSystem* cs, SetupWork& work);
int32_t check_lsat(CoordSystem* cs, SetupWork& work);

// satellite_view_checks.cpp
int32_t check_perspective(CoordSystem* cs, SetupWork& work);  // nsper, tpers
int32_t check_geos(CoordSystem* cs, SetupWork& work);
int32_t check_ups(CoordSystem* cs, SetupWork& work);
int32_t check_tpeqd(CoordSystem* cs, SetupWork& work);

// pseudocylindrical_checks.cpp
int32_t check_wintri(CoordSystem* cs, SetupWork& work);
int32_t check_lagrng(CoordSystem* cs, SetupWork& work);
int32_t check_loxim(CoordSystem* cs, SetupWork& work);
int32_t check_hammer(CoordSystem* cs, SetupWork& work);
int32_t check_oea(CoordSystem* cs, SetupWork& work);
int32_t check_urmfps(CoordSystem* cs, SetupWork& work);
int32_t check_urm5(CoordSystem* cs, SetupWork& work);
int32_t check_fouc_s(CoordSystem* cs, SetupWork& work);
int32_t check_gn_sinu(CoordSystem* cs, SetupWork& work);

// fixed_figure_checks.cpp
int32_t check_krovak(CoordSystem* cs, SetupWork& work);
int32_t check_modified_stereographic(CoordSystem* cs, SetupWork& work);  // alsk, gs50
int32_t check_gs48(CoordSystem* cs, SetupWork& work);

}  // namespace qvn
