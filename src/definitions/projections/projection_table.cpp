#include <string>

#include "definitions/named_tables.hpp"
#include "definitions/projections/checks.hpp"
#include "definitions/projections/domain_tests.hpp"
#include "definitions/projections/registry.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

constexpr ProjectionKind kProj = ProjectionKind::kProj;
constexpr ProjectionKind kGeographic = ProjectionKind::kGeographic;
constexpr ProjectionKind kGeocentric = ProjectionKind::kGeocentric;

// Each projection's own keys, with their lookup letters.
constexpr KeyName kStandardParallels[] = {"rlat_1", "rlat_2", nullptr};
constexpr KeyName kLatTs[] = {"rlat_ts", nullptr};
constexpr KeyName kUtmKeys[] = {"izone", "bsouth", nullptr};
constexpr KeyName kChambKeys[] = {"rlat_%d", "rlon_%d", nullptr};
constexpr KeyName kLat1[] = {"rlat_1", nullptr};
constexpr KeyName kN[] = {"dn", nullptr};
constexpr KeyName kNAndM[] = {"dn", "dm", nullptr};
constexpr KeyName kHeight[] = {"dh", nullptr};
constexpr KeyName kAzimuth[] = {"razi", nullptr};
constexpr KeyName kSouth[] = {"bsouth", nullptr};
constexpr KeyName kAeqdKeys[] = {"bguam", nullptr};
constexpr KeyName kAiryKeys[] = {"bno_cut", "rlat_b", nullptr};
constexpr KeyName kBipcKeys[] = {"bns", nullptr};
constexpr KeyName kCassKeys[] = {"bhyperbolic", nullptr};
constexpr KeyName kImwPKeys[] = {"rlat_1", "rlat_2", "rlon_1", nullptr};
constexpr KeyName kGeosKeys[] = {"dh", "ssweep", nullptr};
constexpr KeyName kHammerKeys[] = {"dW", "dM", nullptr};
constexpr KeyName kKrovakKeys[] = {"bczech", nullptr};
constexpr KeyName kLagrngKeys[] = {"dW", "rlat_1", nullptr};
constexpr KeyName kLeacKeys[] = {"rlat_1", "bsouth", nullptr};
constexpr KeyName kLsatKeys[] = {"ilsat", "ipath", nullptr};
constexpr KeyName kOceaKeys[] = {"ralpha", "rlonc", "rlat_1", "rlat_2", "rlon_1", "rlon_2", nullptr};
constexpr KeyName kOeaKeys[] = {"dn", "dm", "rtheta", nullptr};
constexpr KeyName kOmercKeys[] = {"ralpha", "rgamma", "rlonc", "rlat_1", "rlat_2", "rlon_1",
                                  "rlon_2", "bno_rot", "bno_off", "bno_uoff", nullptr};
constexpr KeyName kTpeqdKeys[] = {"rlat_1", "rlon_1", "rlat_2", "rlon_2", nullptr};
constexpr KeyName kTpersKeys[] = {"rtilt", "razi", "dh", nullptr};
constexpr KeyName kUrm5Keys[] = {"dn", "dq", "ralpha", nullptr};
constexpr KeyName kObTranKeys[] = {"ro_alpha", "ro_lon_c", "ro_lat_c", "ro_lat_p", "ro_lon_p",
                                   "ro_lon_1", "ro_lat_1", "ro_lon_2", "ro_lat_2", nullptr};

}  // namespace

constexpr ProjectionRow kProjections[] = {
    {"aea", 141, kProj, kStandardParallels, check_two_parallel_conic, kToleranceFailed, kToleranceFailed, nullptr},
    {"aeqd", 143, kProj, kAeqdKeys, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"airy", 144, kProj, kAiryKeys, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"aitoff", 145, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"alsk", 209, kProj, nullptr, check_modified_stereographic, kToleranceFailed, kAsinGuard, nullptr},
    {"apian", 146, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"august", 147, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"bacon", 148, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"bipc", 149, kProj, kBipcKeys, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"boggs", 150, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"bonne", 151, kProj, kLat1, check_bonne, kToleranceFailed, kToleranceFailed, nullptr},
    {"cass", 153, kProj, kCassKeys, nullptr, kToleranceFailed, kNoConvergence, nullptr},
    {"cc", 154, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"cea", 165, kProj, kLatTs, check_cea, kToleranceFailed, kToleranceFailed, nullptr},
    {"chamb", 155, kProj, kChambKeys, check_chamb, kAsinGuard, kAsinGuard, nullptr},
    {"collg", 156, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"crast", 157, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"denoy", 158, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"eck1", 159, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"eck2", 160, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"eck3", 161, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"eck4", 162, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"eck5", 163, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"eck6", 164, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"eqc", 167, kProj, kLatTs, check_eqc, kToleranceFailed, kToleranceFailed, nullptr},
    {"eqdc", 166, kProj, kStandardParallels, check_two_parallel_conic, kToleranceFailed, kNoConvergence, nullptr},
    {"euler", 168, kProj, kStandardParallels, check_secant_conic, kToleranceFailed, kToleranceFailed, nullptr},
    {"fahey", 169, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"fouc", 170, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"fouc_s", 171, kProj, kN, check_fouc_s, kToleranceFailed, kAsinGuard, nullptr},
    {"gall", 172, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"geocent", 176, kGeocentric, nullptr, nullptr, kOk, kOk, nullptr},
    {"geos", 177, kProj, kGeosKeys, check_geos, kToleranceFailed, kToleranceFailed, nullptr},
    {"gins8", 178, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"gn_sinu", 175, kProj, kNAndM, check_gn_sinu, kToleranceFailed, kAsinGuard, nullptr},
    {"gnom", 179, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"goode", 180, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"gs48", 208, kProj, nullptr, check_gs48, kToleranceFailed, kAsinGuard, nullptr},
    {"gs50", 210, kProj, nullptr, check_modified_stereographic, kToleranceFailed, kAsinGuard, nullptr},
    {"hammer", 181, kProj, kHammerKeys, check_hammer, kToleranceFailed, kToleranceFailed, nullptr},
    {"hatano", 182, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"imw_p", 186, kProj, kImwPKeys, check_secant_conic, kToleranceFailed, kToleranceFailed, nullptr},
    {"kav5", 187, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"kav7", 188, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"krovak", 189, kProj, kKrovakKeys, check_krovak, kToleranceFailed, kToleranceFailed, nullptr},
    {"labrd", 190, kProj, kAzimuth, check_labrd, kToleranceFailed, kToleranceFailed, nullptr},
    {"laea", 192, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"lagrng", 191, kProj, kLagrngKeys, check_lagrng, kToleranceFailed, kToleranceFailed, nullptr},
    {"larr", 195, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"lask", 196, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"lonlat", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"latlon", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"latlong", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"longlat", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"lcc", 193, kProj, kStandardParallels, check_lcc, kToleranceFailed, kToleranceFailed, nullptr},
    {"lcca", 194, kProj, nullptr, check_lcca, kToleranceFailed, kToleranceFailed, nullptr},
    {"leac", 142, kProj, kLeacKeys, check_leac, kToleranceFailed, kToleranceFailed, nullptr},
    {"lee_os", 197, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"loxim", 199, kProj, kLat1, check_loxim, kToleranceFailed, kToleranceFailed, nullptr},
    {"lsat", 244, kProj, kLsatKeys, check_lsat, kAsinGuard, kAsinGuard, nullptr},
    {"mbt_s", 203, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"mbt_fps", 204, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"mbtfpp", 200, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"mbtfpq", 201, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"mbtfps", 202, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"merc", 205, kProj, kLatTs, check_merc, kToleranceFailed, kToleranceFailed, off_the_poles},
    {"mil_os", 207, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"mill", 206, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"moll", 211, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"murd1", 212, kProj, kStandardParallels, check_secant_conic, kToleranceFailed, kToleranceFailed, nullptr},
    {"murd2", 213, kProj, kStandardParallels, check_secant_conic, kToleranceFailed, kToleranceFailed, nullptr},
    {"murd3", 214, kProj, kStandardParallels, check_secant_conic, kToleranceFailed, kToleranceFailed, nullptr},
    {"nell", 216, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"nell_h", 217, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"nicol", 220, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"nsper", 215, kProj, kHeight, check_perspective, kToleranceFailed, kToleranceFailed, nullptr},
    {"nzmg", 219, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"ob_tran", 174, kProj, kObTranKeys, check_ob_tran, kAsinGuard, kAsinGuard, nullptr},
    {"ocea", 222, kProj, kOceaKeys, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"oea", 221, kProj, kOeaKeys, check_oea, kAsinGuard, kAsinGuard, nullptr},
    {"omerc", 223, kProj, kOmercKeys, check_omerc, kToleranceFailed, kToleranceFailed, nullptr},
    {"ortel", 225, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"ortho", 226, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"pconic", 227, kProj, kStandardParallels, check_pconic, kToleranceFailed, kToleranceFailed, nullptr},
    {"poly", 228, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"putp1", 229, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"putp2", 230, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"putp3", 231, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"putp3p", 232, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"putp4p", 233, kProj, nullptr, nullptr, kAsinGuard, kAsinGuard, nullptr},
    {"putp5", 234, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"putp5p", 235, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"putp6", 236, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"putp6p", 237, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"qua_aut", 238, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"robin", 241, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"rouss", 242, kProj, nullptr, nullptr, kToleranceFailed, kNoConvergence, nullptr},
    {"rpoly", 239, kProj, kLatTs, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"sinu", 243, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"somerc", 246, kProj, nullptr, nullptr, kAsinGuard, kToleranceFailed, nullptr},
    {"stere", 245, kProj, kLatTs, nullptr, kToleranceFailed, kToleranceFailed, short_of_the_antipode},
    {"sterea", 224, kProj, nullptr, nullptr, kToleranceFailed, kNoConvergence, nullptr},
    {"gstmerc", 173, kProj, nullptr, nullptr, kToleranceFailed, kIsometricNoConvergence, nullptr},
    {"tcc", 249, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"tcea", 250, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"tissot", 248, kProj, kStandardParallels, check_secant_conic, kToleranceFailed, kToleranceFailed, nullptr},
    {"tmerc", 251, kProj, nullptr, nullptr, kToleranceFailed, kNoConvergence, within_quarter_turn},
    {"tpeqd", 252, kProj, kTpeqdKeys, check_tpeqd, kAsinGuard, kAsinGuard, nullptr},
    {"tpers", 247, kProj, kTpersKeys, check_perspective, kToleranceFailed, kToleranceFailed, nullptr},
    {"ups", 253, kProj, kSouth, check_ups, kToleranceFailed, kToleranceFailed, short_of_the_antipode},
    {"urm5", 256, kProj, kUrm5Keys, check_urm5, kAsinGuard, kToleranceFailed, nullptr},
    {"urmfps", 255, kProj, kN, check_urmfps, kAsinGuard, kAsinGuard, nullptr},
    {"utm", 254, kProj, kUtmKeys, check_utm, kToleranceFailed, kNoConvergence, within_quarter_turn},
    {"vandg", 257, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"vandg2", 258, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"vandg3", 259, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"vandg4", 260, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"vitk1", 261, kProj, kStandardParallels, check_secant_conic, kToleranceFailed, kToleranceFailed, nullptr},
    {"wag1", 262, kProj, nullptr, nullptr, kAsinGuard, kAsinGuard, nullptr},
    {"wag2", 263, kProj, nullptr, nullptr, kAsinGuard, kAsinGuard, nullptr},
    {"wag3", 264, kProj, kLatTs, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"wag4", 265, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"wag5", 266, kProj, nullptr, nullptr, kToleranceFailed, kAsinGuard, nullptr},
    {"wag6", 267, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"wag7", 268, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"weren", 269, kProj, nullptr, nullptr, kAsinGuard, kAsinGuard, nullptr},
    {"wink1", 270, kProj, kLatTs, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"wink2", 271, kProj, kLat1, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    {"wintri", 272, kProj, kLat1, check_wintri, kToleranceFailed, kToleranceFailed, nullptr},
    {nullptr, 0, kProj, nullptr, nullptr, kOk, kOk, nullptr},
};

static_assert(sizeof kProjections / sizeof kProjections[0] == 129 + 1);

// Every row's keys fit the setup's fixed key set, each with room for its number.
constexpr bool keys_fit() {
  for (const ProjectionRow& row : kProjections) {
    if (own_key_count(row.keys) > kMaxOwnKeys) return false;
    for (const KeyName* k = row.keys; k != nullptr && *k != nullptr; ++k)
      if (std::char_traits<char>::length(*k) >= kKeyCapacity - 1) return false;
  }
  return true;
}
static_assert(keys_fit());

const ProjectionRow* find_projection(const char* name) { return table_search(kProjections, name); }

}  // namespace qvn
