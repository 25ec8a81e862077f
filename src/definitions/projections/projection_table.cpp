#include <cstring>
#include <string>

#include "definitions/projections/checks.hpp"
#include "definitions/projections/domain_tests.hpp"
#include "definitions/projections/registry.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"
#include "host/padded_compare.hpp"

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
constexpr KeyName kObTranKeys[] = {"ro_alpha", "ro_lon_c", "ro_lat_c", "ro_lat_p", "ro_lon_p",
                                   "ro_lon_1", "ro_lat_1", "ro_lon_2", "ro_lat_2", nullptr};

// An identifier whose setup is still to come: it refuses without a code.
constexpr ProjectionRow placeholder(const char* name, int32_t description) {
  return {name, description, ProjectionKind::kPlaceholder, nullptr, nullptr, kOk, kOk, nullptr};
}

}  // namespace

constexpr ProjectionRow kProjections[] = {
    {"aea", 141, kProj, kStandardParallels, check_aea, kToleranceFailed, kToleranceFailed, nullptr},
    placeholder("aeqd", 143),
    placeholder("airy", 144),
    placeholder("aitoff", 145),
    placeholder("alsk", 209),
    placeholder("apian", 146),
    placeholder("august", 147),
    placeholder("bacon", 148),
    placeholder("bipc", 149),
    placeholder("boggs", 150),
    placeholder("bonne", 151),
    placeholder("cass", 153),
    placeholder("cc", 154),
    placeholder("cea", 165),
    {"chamb", 155, kProj, kChambKeys, check_chamb, kAsinGuard, kAsinGuard, nullptr},
    placeholder("collg", 156),
    placeholder("crast", 157),
    placeholder("denoy", 158),
    placeholder("eck1", 159),
    placeholder("eck2", 160),
    placeholder("eck3", 161),
    placeholder("eck4", 162),
    placeholder("eck5", 163),
    placeholder("eck6", 164),
    placeholder("eqc", 167),
    placeholder("eqdc", 166),
    placeholder("euler", 168),
    placeholder("fahey", 169),
    placeholder("fouc", 170),
    placeholder("fouc_s", 171),
    placeholder("gall", 172),
    {"geocent", 176, kGeocentric, nullptr, nullptr, kOk, kOk, nullptr},
    placeholder("geos", 177),
    placeholder("gins8", 178),
    placeholder("gn_sinu", 175),
    placeholder("gnom", 179),
    placeholder("goode", 180),
    placeholder("gs48", 208),
    placeholder("gs50", 210),
    placeholder("hammer", 181),
    placeholder("hatano", 182),
    placeholder("imw_p", 186),
    placeholder("kav5", 187),
    placeholder("kav7", 188),
    placeholder("krovak", 189),
    placeholder("labrd", 190),
    placeholder("laea", 192),
    placeholder("lagrng", 191),
    placeholder("larr", 195),
    placeholder("lask", 196),
    {"lonlat", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"latlon", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"latlong", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"longlat", 198, kGeographic, nullptr, nullptr, kOk, kOk, nullptr},
    {"lcc", 193, kProj, kStandardParallels, check_lcc, kToleranceFailed, kIsometricNoConvergence, nullptr},
    {"lcca", 194, kProj, nullptr, check_lcca, kToleranceFailed, kNoConvergence, nullptr},
    placeholder("leac", 142),
    placeholder("lee_os", 197),
    placeholder("loxim", 199),
    placeholder("lsat", 244),
    placeholder("mbt_s", 203),
    placeholder("mbt_fps", 204),
    placeholder("mbtfpp", 200),
    placeholder("mbtfpq", 201),
    placeholder("mbtfps", 202),
    {"merc", 205, kProj, kLatTs, check_merc, kToleranceFailed, kIsometricNoConvergence, off_the_poles},
    placeholder("mil_os", 207),
    placeholder("mill", 206),
    placeholder("moll", 211),
    placeholder("murd1", 212),
    placeholder("murd2", 213),
    placeholder("murd3", 214),
    placeholder("nell", 216),
    placeholder("nell_h", 217),
    placeholder("nicol", 220),
    placeholder("nsper", 215),
    placeholder("nzmg", 219),
    {"ob_tran", 174, kProj, kObTranKeys, check_ob_tran, kAsinGuard, kAsinGuard, nullptr},
    placeholder("ocea", 222),
    placeholder("oea", 221),
    placeholder("omerc", 223),
    placeholder("ortel", 225),
    placeholder("ortho", 226),
    placeholder("pconic", 227),
    placeholder("poly", 228),
    placeholder("putp1", 229),
    placeholder("putp2", 230),
    placeholder("putp3", 231),
    placeholder("putp3p", 232),
    placeholder("putp4p", 233),
    placeholder("putp5", 234),
    placeholder("putp5p", 235),
    placeholder("putp6", 236),
    placeholder("putp6p", 237),
    placeholder("qua_aut", 238),
    {"robin", 241, kProj, nullptr, nullptr, kToleranceFailed, kToleranceFailed, nullptr},
    placeholder("rouss", 242),
    placeholder("rpoly", 239),
    placeholder("sinu", 243),
    placeholder("somerc", 246),
    {"stere", 245, kProj, kLatTs, nullptr, kToleranceFailed, kToleranceFailed, short_of_the_antipode},
    placeholder("sterea", 224),
    placeholder("gstmerc", 173),
    placeholder("tcc", 249),
    placeholder("tcea", 250),
    placeholder("tissot", 248),
    {"tmerc", 251, kProj, nullptr, nullptr, kToleranceFailed, kNoConvergence, within_quarter_turn},
    placeholder("tpeqd", 252),
    placeholder("tpers", 247),
    placeholder("ups", 253),
    placeholder("urm5", 256),
    placeholder("urmfps", 255),
    {"utm", 254, kProj, kUtmKeys, check_utm, kToleranceFailed, kNoConvergence, within_quarter_turn},
    placeholder("vandg", 257),
    placeholder("vandg2", 258),
    placeholder("vandg3", 259),
    placeholder("vandg4", 260),
    placeholder("vitk1", 261),
    placeholder("wag1", 262),
    placeholder("wag2", 263),
    placeholder("wag3", 264),
    placeholder("wag4", 265),
    placeholder("wag5", 266),
    placeholder("wag6", 267),
    placeholder("wag7", 268),
    placeholder("weren", 269),
    placeholder("wink1", 270),
    placeholder("wink2", 271),
    placeholder("wintri", 272),
    {nullptr, 0, ProjectionKind::kPlaceholder, nullptr, nullptr, kOk, kOk, nullptr},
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

const ProjectionRow* find_projection(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  const int32_t n = static_cast<int32_t>(std::strlen(name));
  for (const ProjectionRow* row = kProjections; row->name != nullptr; ++row)
    if (padded_compare(name, n, row->name, static_cast<int32_t>(std::strlen(row->name))) == 0)
      return row;
  return nullptr;
}

}  // namespace qvn
