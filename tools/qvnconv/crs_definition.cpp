#include "crs_definition.hpp"


#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string_view>

#include "proj_api.hpp"

// What PROJ 9.1.1's database gives for some codes (the CRS bound to WGS84, as PROJ
// writes it in +key=value form; +units=m +no_defs +type=crs follow each):
//   EPSG:31467  +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel
//               +towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7; axes northing, easting
//   EPSG:4326   +proj=longlat +datum=WGS84; axes latitude, longitude
//   EPSG:32632  +proj=utm +zone=32 +datum=WGS84; axes easting, northing
//   EPSG:2154   +proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000
//               +y_0=6600000 +ellps=GRS80 +towgs84=0,0,0,0,0,0,0; easting, northing
//   EPSG:3035   +proj=laea ... +ellps=GRS80 and no shift: its area reaches beyond that of
//               ETRS89's shift to WGS 84, so it takes the +towgs84=0,0,0,0,0,0,0 of its base
//   EPSG:27700  +proj=tmerc ... +ellps=airy and no shift: PROJ knows eight transformations
//               from OSGB36 to WGS 84, chosen by area, and binds it to none
//   EPSG:4267   +proj=longlat +datum=NAD27, whose datum name stands for the grid files
//               @conus,@alaska,@ntv2_0.gsb,@ntv1_can.dat
// Without a shift the module applies no datum step at all, to either side, so the last
// two are refused rather than converted as if they were on WGS84.

namespace qvnconv {
namespace {

// PROJ's functions: crs_definition() has made sure that they are there.
const ProjApi& proj() { return *proj_api(); }

struct ContextDeleter {
  void operator()(PJ_CONTEXT* context) const { proj().context_destroy(context); }
};
struct ObjectDeleter {
  void operator()(PJ* object) const { proj().destroy(object); }
};
struct ListDeleter {
  void operator()(PJ_OBJ_LIST* list) const { proj().list_destroy(list); }
};
struct FactoryDeleter {
  void operator()(PJ_OPERATION_FACTORY_CONTEXT* factory) const { proj().operation_factory_context_destroy(factory); }
};
using Object = std::unique_ptr<PJ, ObjectDeleter>;

// PROJ's context for one look-up, its messages kept instead of printed: the last error
// explains a refusal.
class Session {
 public:
  Session() : context_(proj().context_create()) {
    if (context_ == nullptr) return;  // PROJ's calls would take its default context
    proj().log_func(context_.get(), &last_error_, &keep_error);
    proj().log_level(context_.get(), PJ_LOG_ERROR);
  }
  PJ_CONTEXT* get() const { return context_.get(); }
  const std::string& last_error() const { return last_error_; }

 private:
  static void keep_error(void* data, int level, const char* message) {
    if (level != PJ_LOG_ERROR || message == nullptr) return;
    std::string_view text = message;
    // PROJ names its own function first ("proj_create: crs not found").
    const size_t colon = text.find(": ");
    if (text.rfind("proj_", 0) == 0 && colon != std::string_view::npos) text.remove_prefix(colon + 2);
    *static_cast<std::string*>(data) = text;
  }
  std::unique_ptr<PJ_CONTEXT, ContextDeleter> context_;
  std::string last_error_;
};

// Nothing, for any optional, with the reason in *why.
std::nullopt_t refuse(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
  return std::nullopt;
}

// The value of key=... among blank-separated entries, with or without their '+'.
std::string entry_value(const std::string& entries, const std::string& key) {
  std::istringstream words(entries);
  for (std::string word; words >> word;) {
    if (word[0] == '+') word.erase(0, 1);
    if (word.size() > key.size() && word.compare(0, key.size(), key) == 0 && word[key.size()] == '=')
      return word.substr(key.size() + 1);
  }
  return {};
}

// The horizontal part: the first of a compound CRS, the source of a bound one.
Object horizontal_crs(PJ_CONTEXT* context, const PJ* crs) {
  Object current(proj().clone(context, crs));
  while (current != nullptr) {
    const PJ_TYPE type = proj().get_type(current.get());
    if (type == PJ_TYPE_COMPOUND_CRS) current.reset(proj().crs_get_sub_crs(context, current.get(), 0));
    else if (type == PJ_TYPE_BOUND_CRS) current.reset(proj().get_source_crs(context, current.get()));
    else break;
  }
  return current;
}

struct Axes {
  std::string first_direction, second_direction;
  bool latitude_first = false;
};

// The first two axes. A first axis that points north or south is latitude or a
// northing; where both axes point the same way (polar projections, whose axes follow
// meridians) only the name tells the northing. Angles must be in degrees, which is
// what qvnconv reads and writes.
std::optional<Axes> read_axes(PJ_CONTEXT* context, const PJ* crs, std::string* why) {
  const Object cs(proj().crs_get_coordinate_system(context, crs));
  if (cs == nullptr || proj().cs_get_axis_count(context, cs.get()) < 2)
    return refuse(why, "PROJ gives it no horizontal axes");
  const bool angles = proj().cs_get_type(context, cs.get()) == PJ_CS_TYPE_ELLIPSOIDAL;
  Axes axes;
  std::string first_name;
  for (int i = 0; i < 2; ++i) {
    const char *name = nullptr, *direction = nullptr, *unit = nullptr;
    double to_base = 0;
    proj().cs_get_axis_info(context, cs.get(), i, &name, nullptr, &direction, &to_base, &unit, nullptr, nullptr);
    (i == 0 ? axes.first_direction : axes.second_direction) = direction != nullptr ? direction : "";
    if (i == 0) first_name = name != nullptr ? name : "";
    if (angles && std::fabs(to_base / (std::numbers::pi / 180) - 1) > 1e-12)
      return refuse(why, std::string("its angles are in ") + (unit != nullptr ? unit : "another unit") +
                             "; qvnconv reads and writes degrees");
  }
  auto northward = [](const std::string& direction) { return direction == "north" || direction == "south"; };
  axes.latitude_first = axes.first_direction == axes.second_direction ? first_name.rfind("Northing", 0) == 0
                                                                       : northward(axes.first_direction);
  return axes;
}

// The shift to WGS84 that a definition holds, its own or the one that PROJ's table of
// datum names gives its +datum= (the module's table holds the same).
struct Shift {
  std::string towgs84, nadgrids;
};

Shift datum_shift(PJ_CONTEXT* context, const std::string& definition) {
  Shift shift{entry_value(definition, "towgs84"), entry_value(definition, "nadgrids")};
  const std::string datum = entry_value(definition, "datum");
  if (datum.empty() || !shift.towgs84.empty() || !shift.nadgrids.empty()) return shift;
  const Object named(proj().create(context, ("+proj=longlat +datum=" + datum).c_str()));
  if (named == nullptr) return shift;
  const char* expanded = proj().pj_info(named.get()).definition;
  const std::string entries = expanded != nullptr ? expanded : "";
  return {entry_value(entries, "towgs84"), entry_value(entries, "nadgrids")};
}

// Transformations from the CRS's datum to WGS 84 that PROJ's database knows, grid
// files included whether they are installed or not, a ballpark (no shift) left out.
int known_transformations(PJ_CONTEXT* context, const PJ* crs) {
  const Object geodetic(proj().crs_get_geodetic_crs(context, crs));
  const Object wgs84(proj().create(context, "EPSG:4326"));
  const std::unique_ptr<PJ_OPERATION_FACTORY_CONTEXT, FactoryDeleter> factory(
      proj().create_operation_factory_context(context, nullptr));
  if (geodetic == nullptr || wgs84 == nullptr || factory == nullptr) return 0;
  proj().operation_factory_context_set_grid_availability_use(context, factory.get(), PROJ_GRID_AVAILABILITY_IGNORED);
  proj().operation_factory_context_set_spatial_criterion(context, factory.get(),
                                                       PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
  const std::unique_ptr<PJ_OBJ_LIST, ListDeleter> operations(
      proj().create_operations(context, geodetic.get(), wgs84.get(), factory.get()));
  int count = 0;
  for (int i = 0; operations != nullptr && i < proj().list_get_count(operations.get()); ++i) {
    const Object operation(proj().list_get(context, operations.get(), i));
    if (operation != nullptr && !proj().coordoperation_has_ballpark_transformation(context, operation.get())) ++count;
  }
  return count;
}

// The CRS in +key=value form, bound to WGS84 where PROJ binds it. PROJ binds a CRS
// only to a shift whose area covers the CRS's own; a projected CRS that reaches beyond
// it (LAEA Europe on ETRS89) takes the shift that PROJ binds its geographic base to.
std::optional<std::string> bound_definition(PJ_CONTEXT* context, const PJ* crs, const PJ* horizontal) {
  auto text_of = [context](const PJ* object) -> std::optional<std::string> {
    const char* text = object != nullptr ? proj().as_proj_string(context, object, PJ_PROJ_4, nullptr) : nullptr;
    if (text == nullptr) return std::nullopt;
    return text;
  };
  // A CRS that PROJ cannot bind comes back as it was.
  const Object bound(proj().crs_create_bound_crs_to_WGS84(context, crs, nullptr));
  const std::optional<std::string> text = text_of(bound != nullptr ? bound.get() : crs);
  const Shift shift = text ? datum_shift(context, *text) : Shift{};
  if (!text || !shift.towgs84.empty() || !shift.nadgrids.empty()) return text;

  const Object base(proj().crs_get_geodetic_crs(context, horizontal));
  const Object base_bound(base != nullptr ? proj().crs_create_bound_crs_to_WGS84(context, base.get(), nullptr) : nullptr);
  if (base_bound == nullptr || proj().get_type(base_bound.get()) != PJ_TYPE_BOUND_CRS) return text;
  const Object hub(proj().get_target_crs(context, base_bound.get()));
  const Object shift_operation(proj().crs_get_coordoperation(context, base_bound.get()));
  if (hub == nullptr || shift_operation == nullptr) return text;
  const Object rebound(proj().crs_create_bound_crs(context, crs, hub.get(), shift_operation.get()));
  const std::optional<std::string> rebound_text = text_of(rebound.get());
  return rebound_text ? rebound_text : text;
}

std::string datum_name(PJ_CONTEXT* context, const PJ* crs) {
  const Object datum(proj().crs_get_datum_forced(context, crs));
  const char* name = datum != nullptr ? proj().get_name(datum.get()) : nullptr;
  return name != nullptr ? name : "its datum";
}

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

bool is_crs_reference(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  const std::string_view rest = std::string_view(text).substr(start);
  if (rest.empty() || rest[0] == '+') return false;
  if (rest[0] == '{') return true;  // PROJJSON
  if (rest.size() > 4 && (rest.substr(0, 4) == "urn:" || rest.substr(0, 4) == "URN:")) return true;
  if (!std::isalpha(static_cast<unsigned char>(rest[0]))) return false;
  size_t end = 1;
  while (end < rest.size() && is_word_char(rest[end])) ++end;
  // WKT: a keyword and its opening bracket (GEOGCRS[, PROJCS[).
  size_t bracket = end;
  while (bracket < rest.size() && rest[bracket] == ' ') ++bracket;
  if (bracket < rest.size() && (rest[bracket] == '[' || rest[bracket] == '(')) return true;
  // AUTH:CODE: one word after the colon, no path in it.
  if (end + 1 >= rest.size() || rest[end] != ':') return false;
  for (char c : rest.substr(end + 1))
    if (std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '\\') return false;
  return true;
}

std::optional<CrsDefinition> crs_definition(const std::string& text, std::string* why) {
  std::string unavailable;
  if (proj_api(&unavailable) == nullptr) return refuse(why, unavailable);
  Session session;
  PJ_CONTEXT* context = session.get();
  if (context == nullptr) return refuse(why, "PROJ cannot start");
  if (proj().context_get_database_path(context) == nullptr)
    return refuse(why, "no PROJ database (proj.db) found; PROJ_DATA names the folder that holds it");

  const Object crs(proj().create(context, text.c_str()));
  if (crs == nullptr)
    return refuse(why, "PROJ does not know it" + (session.last_error().empty() ? "" : " (" + session.last_error() + ")"));
  if (!proj().is_crs(crs.get())) return refuse(why, "it is not a coordinate reference system");

  const Object horizontal = horizontal_crs(context, crs.get());
  if (horizontal == nullptr) return refuse(why, "PROJ gives it no horizontal part");
  const std::optional<Axes> axes = read_axes(context, horizontal.get(), why);
  if (!axes) return std::nullopt;

  const std::optional<std::string> exported = bound_definition(context, crs.get(), horizontal.get());
  if (!exported)
    return refuse(why, "PROJ has no +key=value form for it" +
                           (session.last_error().empty() ? "" : " (" + session.last_error() + ")"));
  CrsDefinition result{*exported, axes->latitude_first, {}};
  if (proj().get_type(crs.get()) == PJ_TYPE_COMPOUND_CRS) {
    const Object vertical(proj().crs_get_sub_crs(context, crs.get(), 1));
    const char* name = vertical != nullptr ? proj().get_name(vertical.get()) : nullptr;
    result.vertical = name != nullptr ? name : "its vertical part";
  }

  if (const std::string axis = entry_value(result.definition, "axis"); !axis.empty())
    return refuse(why, "its axes point " + axes->first_direction + " and " + axes->second_direction + " (+axis=" +
                           axis + "), and qvncart turns no axes");
  const Shift shift = datum_shift(context, result.definition);
  // @null is the grid of no shift at all (WGS 84 / Pseudo-Mercator).
  if (!shift.nadgrids.empty() && shift.nadgrids != "@null")
    return refuse(why, "PROJ binds it to WGS 84 only through the grid files " + shift.nadgrids +
                           ", and qvncart applies no grid shift");
  // With no transformation known but a ballpark, PROJ shifts nothing either.
  if (shift.towgs84.empty() && shift.nadgrids.empty()) {
    const int known = known_transformations(context, horizontal.get());
    if (known > 0)
      return refuse(why, "PROJ binds " + datum_name(context, horizontal.get()) +
                             " to WGS 84 by no single 3- or 7-parameter shift, though it knows " +
                             (known == 1 ? std::string("one transformation") : std::to_string(known) + " transformations") +
                             " between them; give a +key=value definition with the +towgs84 that fits the area");
  }
  return result;
}

}  // namespace qvnconv
