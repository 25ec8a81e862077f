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
    {"aea", 141, kProj, kStandardParallels, check_two_parallel_conic, kOutsideDomain, kOutsideDomain, nullptr},
    {"aeqd", 143, kProj, kAeqdKeys, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"airy", 144, kProj, kAiryKeys, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"aitoff", 145, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"alsk", 209, kProj, nullptr, check_modified_stereographic, kOutsideDomain, kSineBeyondOne, nullptr},
    {"apian", 146, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"august", 147, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"bacon", 148, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"bipc", 149, kProj, kBipcKeys, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"boggs", 150, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"bonne", 151, kProj, kLat1, check_bonne, kOutsideDomain, kOutsideDomain, nullptr},
    {"cass", 153, kProj, kCassKeys, nullptr, kOutsideDomain, kNoConvergenceOrNoInverse, nullptr},
    {"cc", 154, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"cea", 165, kProj, kLatTs, check_cea, kOutsideDomain, kOutsideDomain, nullptr},
    {"chamb", 155, kProj, kChambKeys, check_chamb, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"collg", 156, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"crast", 157, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"denoy", 158, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"eck1", 159, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"eck2", 160, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"eck3", 161, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"eck4", 162, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"eck5", 163, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"eck6", 164, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"eqc", 167, kProj, kLatTs, check_eqc, kOutsideDomain, kOutsideDomain, nullptr},
    {"eqdc", 166, kProj, kStandardParallels, check_two_parallel_conic, kOutsideDomain, kNoConvergenceOrNoInverse, nullptr},
    {"euler", 168, kProj, kStandardParallels, check_secant_conic, kOutsideDomain, kOutsideDomain, nullptr},
    {"fahey", 169, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"fouc", 170, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"fouc_s", 171, kProj, kN, check_fouc_s, kOutsideDomain, kSineBeyondOne, nullptr},
    {"gall", 172, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"geocent", 176, kGeocentric, nullptr, nullptr, kOk, kOk, nullptr},
    {"geos", 177, kProj, kGeosKeys, check_geos, kOutsideDomain, kOutsideDomain, nullptr},
    {"gins8", 178, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"gn_sinu", 175, kProj, kNAndM, check_gn_sinu, kOutsideDomain, kSineBeyondOne, nullptr},
    {"gnom", 179, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"goode", 180, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"gs48", 208, kProj, nullptr, check_gs48, kOutsideDomain, kSineBeyondOne, nullptr},
    {"gs50", 210, kProj, nullptr, check_modified_stereographic, kOutsideDomain, kSineBeyondOne, nullptr},
    {"hammer", 181, kProj, kHammerKeys, check_hammer, kOutsideDomain, kOutsideDomain, nullptr},
    {"hatano", 182, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"imw_p", 186, kProj, kImwPKeys, check_secant_conic, kOutsideDomain, kOutsideDomain, nullptr},
    {"kav5", 187, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"kav7", 188, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"krovak", 189, kProj, kKrovakKeys, check_krovak, kOutsideDomain, kOutsideDomain, nullptr},
    {"labrd", 190, kProj, kAzimuth, check_labrd, kOutsideDomain, kOutsideDomain, nullptr},
    {"laea", 192, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"lagrng", 191, kProj, kLagrngKeys, check_lagrng, kOutsideDomain, kOutsideDomain, nullptr},
    {"larr", 195, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"lask", 196, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"lonlat", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"latlon", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"latlong", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"longlat", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"lcc", 193, kProj, kStandardParallels, check_lcc, kOutsideDomain, kOutsideDomain, nullptr},
    {"lcca", 194, kProj, nullptr, check_lcca, kOutsideDomain, kOutsideDomain, nullptr},
    {"leac", 142, kProj, kLeacKeys, check_leac, kOutsideDomain, kOutsideDomain, nullptr},
    {"lee_os", 197, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"loxim", 199, kProj, kLat1, check_loxim, kOutsideDomain, kOutsideDomain, nullptr},
    {"lsat", 244, kProj, kLsatKeys, check_lsat, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"mbt_s", 203, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"mbt_fps", 204, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"mbtfpp", 200, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"mbtfpq", 201, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"mbtfps", 202, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"merc", 205, kProj, kLatTs, check_merc, kOutsideDomain, kOutsideDomain, off_the_poles},
    {"mil_os", 207, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"mill", 206, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"moll", 211, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"murd1", 212, kProj, kStandardParallels, check_secant_conic, kOutsideDomain, kOutsideDomain, nullptr},
    {"murd2", 213, kProj, kStandardParallels, check_secant_conic, kOutsideDomain, kOutsideDomain, nullptr},
    {"murd3", 214, kProj, kStandardParallels, check_secant_conic, kOutsideDomain, kOutsideDomain, nullptr},
    {"nell", 216, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"nell_h", 217, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"nicol", 220, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"nsper", 215, kProj, kHeight, check_perspective, kOutsideDomain, kOutsideDomain, nullptr},
    {"nzmg", 219, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"ob_tran", 174, kProj, kObTranKeys, check_ob_tran, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"ocea", 222, kProj, kOceaKeys, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"oea", 221, kProj, kOeaKeys, check_oea, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"omerc", 223, kProj, kOmercKeys, check_omerc, kOutsideDomain, kOutsideDomain, nullptr},
    {"ortel", 225, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"ortho", 226, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"pconic", 227, kProj, kStandardParallels, check_pconic, kOutsideDomain, kOutsideDomain, nullptr},
    {"poly", 228, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"putp1", 229, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"putp2", 230, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"putp3", 231, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"putp3p", 232, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"putp4p", 233, kProj, nullptr, nullptr, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"putp5", 234, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"putp5p", 235, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"putp6", 236, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"putp6p", 237, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"qua_aut", 238, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"robin", 241, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"rouss", 242, kProj, nullptr, nullptr, kOutsideDomain, kNoConvergenceOrNoInverse, nullptr},
    {"rpoly", 239, kProj, kLatTs, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"sinu", 243, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"somerc", 246, kProj, nullptr, nullptr, kSineBeyondOne, kOutsideDomain, nullptr},
    {"stere", 245, kProj, kLatTs, nullptr, kOutsideDomain, kOutsideDomain, short_of_the_antipode},
    {"sterea", 224, kProj, nullptr, nullptr, kOutsideDomain, kNoConvergenceOrNoInverse, nullptr},
    {"gstmerc", 173, kProj, nullptr, nullptr, kOutsideDomain, kIsometricNoConvergence, nullptr},
    {"tcc", 249, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"tcea", 250, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"tissot", 248, kProj, kStandardParallels, check_secant_conic, kOutsideDomain, kOutsideDomain, nullptr},
    {"tmerc", 251, kProj, nullptr, nullptr, kOutsideDomain, kNoConvergenceOrNoInverse, within_quarter_turn},
    {"tpeqd", 252, kProj, kTpeqdKeys, check_tpeqd, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"tpers", 247, kProj, kTpersKeys, check_perspective, kOutsideDomain, kOutsideDomain, nullptr},
    {"ups", 253, kProj, kSouth, check_ups, kOutsideDomain, kOutsideDomain, short_of_the_antipode},
    {"urm5", 256, kProj, kUrm5Keys, check_urm5, kSineBeyondOne, kOutsideDomain, nullptr},
    {"urmfps", 255, kProj, kN, check_urmfps, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"utm", 254, kProj, kUtmKeys, check_utm, kOutsideDomain, kNoConvergenceOrNoInverse, within_quarter_turn},
    {"vandg", 257, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"vandg2", 258, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"vandg3", 259, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"vandg4", 260, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"vitk1", 261, kProj, kStandardParallels, check_secant_conic, kOutsideDomain, kOutsideDomain, nullptr},
    {"wag1", 262, kProj, nullptr, nullptr, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"wag2", 263, kProj, nullptr, nullptr, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"wag3", 264, kProj, kLatTs, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"wag4", 265, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"wag5", 266, kProj, nullptr, nullptr, kOutsideDomain, kSineBeyondOne, nullptr},
    {"wag6", 267, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"wag7", 268, kProj, nullptr, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"weren", 269, kProj, nullptr, nullptr, kSineBeyondOne, kSineBeyondOne, nullptr},
    {"wink1", 270, kProj, kLatTs, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"wink2", 271, kProj, kLat1, nullptr, kOutsideDomain, kOutsideDomain, nullptr},
    {"wintri", 272, kProj, kLat1, check_wintri, kOutsideDomain, kOutsideDomain, nullptr},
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
