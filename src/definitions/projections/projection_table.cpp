/*
 * Holds the constant registry that drives a projection's setup and its point operations. A row is
 * found by name; it lists the keys that read_own_keys takes from the parameters, the check that
 * may refuse them or add to the text, and whether an inverse is offered. The row stays attached to
 * the object, so each later point still finds its domain test and inverse failure code there.
 * ob_tran comes back for a second row, that of the projection it rotates. Compile-time assertions
 * hold the key lists to the capacities that the setup relies on.
 */
#include <string>

#include "definitions/named_tables.hpp"
#include "definitions/projections/checks.hpp"
#include "definitions/projections/domain_tests.hpp"
#include "definitions/projections/registry.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

// Rows of these two kinds leave projection_setup before PROJ is given a definition, so on that
// path a key list or a check would go unused. ob_tran accepts a kGeographic row as the one to
// rotate but refuses a kGeocentric one.
constexpr ProjectionKind kGeographic = ProjectionKind::kGeographic;
constexpr ProjectionKind kGeocentric = ProjectionKind::kGeocentric;

// Each projection's own keys, with their lookup letters.
constexpr KeyName kStandardParallels[] = {"rlat_1", "rlat_2", nullptr};
constexpr KeyName kLatTs[] = {"rlat_ts", nullptr};
// When izone is absent, check_utm works the zone out and appends it itself, and append_own_keys
// skips the absent key, so the text holds one zone. A lon_0 of 0 gives (0 + pi) * 30 / pi = 30,
// which is index 30 and zone 31, with the central meridian at 30.5 * 6 - 180 = 3 degrees.
constexpr KeyName kUtmKeys[] = {"izone", "bsouth", nullptr};
// Two patterns fill six entries: rlat_1 to rlat_3 first, then rlon_1 to rlon_3, since
// read_own_keys finishes one pattern before it takes the next.
constexpr KeyName kChambKeys[] = {kControlPointLatitudes, kControlPointLongitudes, nullptr};
// A list decides what a row takes: append_own_keys passes on listed keys alone, so a key that a
// new check or PROJ needs has to be added to the row's list.
constexpr KeyName kLat1[] = {"rlat_1", nullptr};
// The letter d keeps the value a plain number: unlike an r key it goes through no angle
// conversion. A NaN is left out of the text, as if the key had not been given.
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
// ssweep is the one text value in these lists, so the one that can make append_own_keys return
// false, which ends the setup quietly.
constexpr KeyName kGeosKeys[] = {"dh", "ssweep", nullptr};
// Case matters: the strcmp in OwnKeys::find tells dM here from the dm of kNAndM, and the capital
// goes on into PROJ's text.
constexpr KeyName kHammerKeys[] = {"dW", "dM", nullptr};
constexpr KeyName kKrovakKeys[] = {"bczech", nullptr};
constexpr KeyName kLagrngKeys[] = {"dW", "rlat_1", nullptr};
constexpr KeyName kLeacKeys[] = {"rlat_1", "bsouth", nullptr};
// Integers are kept in value.i, so a check has to ask for them with integer() and not with
// number(), which reads value.d.
constexpr KeyName kLsatKeys[] = {"ilsat", "ipath", nullptr};
constexpr KeyName kOceaKeys[] = {"ralpha", "rlonc", "rlat_1", "rlat_2", "rlon_1", "rlon_2", nullptr};
constexpr KeyName kOeaKeys[] = {"dn", "dm", "rtheta", nullptr};
// The longest list: its ten entries mean that kMaxOwnKeys cannot be below ten.
constexpr KeyName kOmercKeys[] = {"ralpha", "rgamma", "rlonc", "rlat_1", "rlat_2", "rlon_1",
                                  "rlon_2", "bno_rot", "bno_off", "bno_uoff", nullptr};
constexpr KeyName kTpeqdKeys[] = {"rlat_1", "rlon_1", "rlat_2", "rlon_2", nullptr};
constexpr KeyName kTpersKeys[] = {"rtilt", "razi", "dh", nullptr};
constexpr KeyName kUrm5Keys[] = {"dn", "dq", "ralpha", nullptr};
// The name in o_proj is not listed, because check_ob_tran reads it and appends it itself, followed
// by the rotated projection's own keys; the keys listed here are written after those. Behind the r
// each name begins with o_, which keeps o_lat_1 apart from a lat_1 of the rotated projection in
// the one text.
constexpr KeyName kObTranKeys[] = {"ro_alpha", "ro_lon_c", "ro_lat_c", "ro_lat_p", "ro_lon_p",
                                   "ro_lon_1", "ro_lat_1", "ro_lon_2", "ro_lat_2", nullptr};

}  // namespace

// Fields that a row leaves out take the defaults of ProjectionRow. Where inverse is false, the
// setup leaves the object's inverse operation null; for ob_tran the rotated projection's row
// decides, so ob_tran over airy has no inverse although its own row does not say so. The failure
// codes stand for PROJ failures other than an invalid coordinate: a failed inverse of eck4 gives
// kSineBeyondOne, but kCoordinateOutOfRange when PROJ calls the coordinate invalid. A
// forward_domain test runs before PROJ, and a code from it ends the point there.
constexpr ProjectionRow kProjections[] = {
    {.name = "aea", .description = 141, .keys = kStandardParallels, .check = check_two_parallel_conic},
    {.name = "aeqd", .description = 143, .keys = kAeqdKeys},
    {.name = "airy", .description = 144, .keys = kAiryKeys, .inverse = false},
    {.name = "aitoff", .description = 145},
    {.name = "alsk", .description = 209, .check = check_modified_stereographic, .inverse_failure = kSineBeyondOne},
    {.name = "apian", .description = 146, .inverse = false},
    {.name = "august", .description = 147, .inverse = false},
    {.name = "bacon", .description = 148, .inverse = false},
    {.name = "bipc", .description = 149, .keys = kBipcKeys},
    {.name = "boggs", .description = 150, .inverse = false},
    {.name = "bonne", .description = 151, .keys = kLat1, .check = check_bonne},
    {.name = "cass", .description = 153, .keys = kCassKeys, .inverse_failure = kNoConvergenceOrNoInverse},
    {.name = "cc", .description = 154},
    {.name = "cea", .description = 165, .keys = kLatTs, .check = check_cea},
    {.name = "chamb", .description = 155, .keys = kChambKeys, .check = check_chamb, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne, .inverse = false},
    {.name = "collg", .description = 156},
    {.name = "crast", .description = 157},
    {.name = "denoy", .description = 158, .inverse = false},
    {.name = "eck1", .description = 159},
    {.name = "eck2", .description = 160},
    {.name = "eck3", .description = 161},
    {.name = "eck4", .description = 162, .inverse_failure = kSineBeyondOne},
    {.name = "eck5", .description = 163},
    {.name = "eck6", .description = 164, .inverse_failure = kSineBeyondOne},
    {.name = "eqc", .description = 167, .keys = kLatTs, .check = check_eqc},
    {.name = "eqdc", .description = 166, .keys = kStandardParallels, .check = check_two_parallel_conic, .inverse_failure = kNoConvergenceOrNoInverse},
    {.name = "euler", .description = 168, .keys = kStandardParallels, .check = check_secant_conic},
    {.name = "fahey", .description = 169},
    {.name = "fouc", .description = 170, .inverse_failure = kSineBeyondOne},
    {.name = "fouc_s", .description = 171, .keys = kN, .check = check_fouc_s, .inverse_failure = kSineBeyondOne},
    {.name = "gall", .description = 172},
    {.name = "geocent", .description = 176, .kind = kGeocentric, .forward_failure = kOk, .inverse_failure = kOk},
    {.name = "geos", .description = 177, .keys = kGeosKeys, .check = check_geos},
    {.name = "gins8", .description = 178, .inverse = false},
    {.name = "gn_sinu", .description = 175, .keys = kNAndM, .check = check_gn_sinu, .inverse_failure = kSineBeyondOne},
    {.name = "gnom", .description = 179},
    {.name = "goode", .description = 180},
    {.name = "gs48", .description = 208, .check = check_gs48, .inverse_failure = kSineBeyondOne},
    {.name = "gs50", .description = 210, .check = check_modified_stereographic, .inverse_failure = kSineBeyondOne},
    {.name = "hammer", .description = 181, .keys = kHammerKeys, .check = check_hammer},
    {.name = "hatano", .description = 182},
    {.name = "imw_p", .description = 186, .keys = kImwPKeys, .check = check_secant_conic},
    {.name = "kav5", .description = 187, .inverse_failure = kSineBeyondOne},
    {.name = "kav7", .description = 188},
    {.name = "krovak", .description = 189, .keys = kKrovakKeys, .check = check_krovak},
    {.name = "labrd", .description = 190, .keys = kAzimuth, .check = check_labrd},
    {.name = "laea", .description = 192},
    {.name = "lagrng", .description = 191, .keys = kLagrngKeys, .check = check_lagrng},
    {.name = "larr", .description = 195, .inverse = false},
    {.name = "lask", .description = 196, .inverse = false},
    {.name = "lonlat", .description = 198, .kind = kGeographic, .forward_failure = kOk, .inverse_failure = kOk},
    {.name = "latlon", .description = 198, .kind = kGeographic, .forward_failure = kOk, .inverse_failure = kOk},
    {.name = "latlong", .description = 198, .kind = kGeographic, .forward_failure = kOk, .inverse_failure = kOk},
    {.name = "longlat", .description = 198, .kind = kGeographic, .forward_failure = kOk, .inverse_failure = kOk},
    {.name = "lcc", .description = 193, .keys = kStandardParallels, .check = check_lcc},
    {.name = "lcca", .description = 194, .check = check_lcca},
    {.name = "leac", .description = 142, .keys = kLeacKeys, .check = check_leac},
    {.name = "lee_os", .description = 197, .inverse_failure = kSineBeyondOne},
    {.name = "loxim", .description = 199, .keys = kLat1, .check = check_loxim},
    {.name = "lsat", .description = 244, .keys = kLsatKeys, .check = check_lsat, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "mbt_s", .description = 203, .inverse_failure = kSineBeyondOne},
    {.name = "mbt_fps", .description = 204, .inverse_failure = kSineBeyondOne},
    {.name = "mbtfpp", .description = 200},
    {.name = "mbtfpq", .description = 201},
    {.name = "mbtfps", .description = 202, .inverse_failure = kSineBeyondOne},
    {.name = "merc", .description = 205, .keys = kLatTs, .check = check_merc, .forward_domain = off_the_poles},
    {.name = "mil_os", .description = 207, .inverse_failure = kSineBeyondOne},
    {.name = "mill", .description = 206},
    {.name = "moll", .description = 211, .inverse_failure = kSineBeyondOne},
    {.name = "murd1", .description = 212, .keys = kStandardParallels, .check = check_secant_conic},
    {.name = "murd2", .description = 213, .keys = kStandardParallels, .check = check_secant_conic},
    {.name = "murd3", .description = 214, .keys = kStandardParallels, .check = check_secant_conic},
    {.name = "nell", .description = 216, .inverse_failure = kSineBeyondOne},
    {.name = "nell_h", .description = 217},
    {.name = "nicol", .description = 220, .inverse = false},
    {.name = "nsper", .description = 215, .keys = kHeight, .check = check_perspective},
    {.name = "nzmg", .description = 219},
    {.name = "ob_tran", .description = 174, .keys = kObTranKeys, .check = check_ob_tran, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "ocea", .description = 222, .keys = kOceaKeys},
    {.name = "oea", .description = 221, .keys = kOeaKeys, .check = check_oea, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "omerc", .description = 223, .keys = kOmercKeys, .check = check_omerc},
    {.name = "ortel", .description = 225, .inverse = false},
    {.name = "ortho", .description = 226},
    {.name = "pconic", .description = 227, .keys = kStandardParallels, .check = check_pconic},
    {.name = "poly", .description = 228},
    {.name = "putp1", .description = 229},
    {.name = "putp2", .description = 230, .inverse_failure = kSineBeyondOne},
    {.name = "putp3", .description = 231},
    {.name = "putp3p", .description = 232},
    {.name = "putp4p", .description = 233, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "putp5", .description = 234},
    {.name = "putp5p", .description = 235},
    {.name = "putp6", .description = 236, .inverse_failure = kSineBeyondOne},
    {.name = "putp6p", .description = 237, .inverse_failure = kSineBeyondOne},
    {.name = "qua_aut", .description = 238, .inverse_failure = kSineBeyondOne},
    {.name = "robin", .description = 241},
    {.name = "rouss", .description = 242, .inverse_failure = kNoConvergenceOrNoInverse},
    {.name = "rpoly", .description = 239, .keys = kLatTs, .inverse = false},
    {.name = "sinu", .description = 243},
    {.name = "somerc", .description = 246, .forward_failure = kSineBeyondOne},
    {.name = "stere", .description = 245, .keys = kLatTs, .forward_domain = short_of_the_antipode},
    {.name = "sterea", .description = 224, .inverse_failure = kNoConvergenceOrNoInverse},
    {.name = "gstmerc", .description = 173, .inverse_failure = kIsometricNoConvergence},
    {.name = "tcc", .description = 249, .inverse = false},
    {.name = "tcea", .description = 250},
    {.name = "tissot", .description = 248, .keys = kStandardParallels, .check = check_secant_conic},
    {.name = "tmerc", .description = 251, .inverse_failure = kNoConvergenceOrNoInverse, .forward_domain = within_quarter_turn},
    {.name = "tpeqd", .description = 252, .keys = kTpeqdKeys, .check = check_tpeqd, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "tpers", .description = 247, .keys = kTpersKeys, .check = check_perspective},
    {.name = "ups", .description = 253, .keys = kSouth, .check = check_ups, .forward_domain = short_of_the_antipode},
    {.name = "urm5", .description = 256, .keys = kUrm5Keys, .check = check_urm5, .forward_failure = kSineBeyondOne, .inverse = false},
    {.name = "urmfps", .description = 255, .keys = kN, .check = check_urmfps, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "utm", .description = 254, .keys = kUtmKeys, .check = check_utm, .inverse_failure = kNoConvergenceOrNoInverse, .forward_domain = within_quarter_turn},
    {.name = "vandg", .description = 257},
    {.name = "vandg2", .description = 258, .inverse = false},
    {.name = "vandg3", .description = 259, .inverse = false},
    {.name = "vandg4", .description = 260, .inverse = false},
    {.name = "vitk1", .description = 261, .keys = kStandardParallels, .check = check_secant_conic},
    {.name = "wag1", .description = 262, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "wag2", .description = 263, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "wag3", .description = 264, .keys = kLatTs},
    {.name = "wag4", .description = 265, .inverse_failure = kSineBeyondOne},
    {.name = "wag5", .description = 266, .inverse_failure = kSineBeyondOne},
    {.name = "wag6", .description = 267},
    {.name = "wag7", .description = 268, .inverse = false},
    {.name = "weren", .description = 269, .forward_failure = kSineBeyondOne, .inverse_failure = kSineBeyondOne},
    {.name = "wink1", .description = 270, .keys = kLatTs},
    {.name = "wink2", .description = 271, .keys = kLat1},
    {.name = "wintri", .description = 272, .keys = kLat1, .check = check_wintri},
    {},  // the end: a row without a name
};

// 129 projections and the end row. Adding or removing a row must change this number too, or the
// build stops.
static_assert(sizeof kProjections / sizeof kProjections[0] == 129 + 1);

// Every row's keys fit the setup's fixed key set, each with room for its number.
constexpr bool keys_fit() {
  for (const ProjectionRow& row : kProjections) {
    // read_own_keys adds to items without testing for room, so a longer list would write past the
    // end of the set.
    if (own_key_count(row.keys) > kMaxOwnKeys) return false;
    // read_key copies at most kKeyCapacity - 1 characters, so a key shorter than that brings its
    // zero byte along. bhyperbolic, the longest with 11 characters, needs a kKeyCapacity of at
    // least 13. A pattern is measured as written: rlat_%d has 7 characters and forms rlat_1 with
    // 6, so the formed key fits as well. char_traits is used because its length can run at compile
    // time, which std::strlen does not promise.
    for (const KeyName* k = row.keys; k != nullptr && *k != nullptr; ++k)
      if (std::char_traits<char>::length(*k) >= kKeyCapacity - 1) return false;
  }
  return true;
}
static_assert(keys_fit());

// The rows are static data, so an object or a SetupWork can keep the pointer without owning it.
// check_ob_tran takes null as an unknown name and refuses it with kUnknownOProj.
const ProjectionRow* find_projection(const char* name) { return table_search(kProjections, name); }

}  // namespace qvn
