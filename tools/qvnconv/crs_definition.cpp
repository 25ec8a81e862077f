#include "crs_definition.hpp"


#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <sstream>
#include <string_view>

#include "proj_api.hpp"
#include "qvncart_tables.hpp"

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
//   EPSG:3112   +proj=lcc ... +ellps=GRS80 and no shift: PROJ knows three for GDA94, and
//               ranks first for the whole of Australia a null one, which cs2cs takes there
// Without a shift the module applies no datum step at all, to either side, so EPSG:27700
// and EPSG:4267 are refused rather than converted as if they were on WGS84; EPSG:3112
// takes the shift that cs2cs takes in its area.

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

struct Area {
  double west = 0, south = 0, east = 0, north = 0;
};

std::optional<Area> area_of_use(PJ_CONTEXT* context, const PJ* object) {
  Area area;
  if (!proj().get_area_of_use(context, object, &area.west, &area.south, &area.east, &area.north, nullptr) ||
      area.west == -1000)
    return std::nullopt;
  return area;
}

// The outer area holds all of the inner one; either may cross the antimeridian (its
// east below its west).
bool holds(const Area& outer, const Area& inner) {
  constexpr double kSlack = 1e-9;
  if (inner.south < outer.south - kSlack || inner.north > outer.north + kSlack) return false;
  const double outer_east = outer.east < outer.west ? outer.east + 360 : outer.east;
  const double inner_east = inner.east < inner.west ? inner.east + 360 : inner.east;
  for (double turn : {-360.0, 0.0, 360.0})
    if (inner.west + turn >= outer.west - kSlack && inner_east + turn <= outer_east + kSlack) return true;
  return false;
}

// The operations from the CRS's datum to WGS 84 that reach into the CRS's area, as
// PROJ ranks them for cs2cs, which takes at each point the first whose area holds it
// and leaves out those whose grid files are missing.
struct AreaOperations {
  Area area;
  std::unique_ptr<PJ_OBJ_LIST, ListDeleter> operations;
  int count() const { return operations != nullptr ? proj().list_get_count(operations.get()) : 0; }
};

std::optional<AreaOperations> area_operations(PJ_CONTEXT* context, const PJ* horizontal) {
  const std::optional<Area> area = area_of_use(context, horizontal);
  const Object geodetic(proj().crs_get_geodetic_crs(context, horizontal));
  const Object wgs84(proj().create(context, "EPSG:4326"));
  const std::unique_ptr<PJ_OPERATION_FACTORY_CONTEXT, FactoryDeleter> factory(
      proj().create_operation_factory_context(context, nullptr));
  if (!area || geodetic == nullptr || wgs84 == nullptr || factory == nullptr) return std::nullopt;
  proj().operation_factory_context_set_area_of_interest(context, factory.get(), area->west, area->south, area->east,
                                                        area->north);
  proj().operation_factory_context_set_grid_availability_use(context, factory.get(),
                                                           PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
  proj().operation_factory_context_set_spatial_criterion(context, factory.get(),
                                                       PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
  AreaOperations found{*area, {}};
  found.operations.reset(proj().create_operations(context, geodetic.get(), wgs84.get(), factory.get()));
  return found;
}

// The operation that cs2cs takes at every point of the CRS's area where PROJ binds the
// datum to none: the first that PROJ ranks, when its own area holds all of the CRS's.
// A null shift (GDA94 to WGS 84, accuracy 3 m) is one too. Outside the area cs2cs may
// take another; the check says so.
Object shift_for_area(PJ_CONTEXT* context, const PJ* horizontal) {
  const std::optional<AreaOperations> found = area_operations(context, horizontal);
  if (!found || found->count() == 0) return nullptr;
  Object first(proj().list_get(context, found->operations.get(), 0));
  if (first == nullptr || proj().coordoperation_has_ballpark_transformation(context, first.get())) return nullptr;
  const std::optional<Area> reach = area_of_use(context, first.get());
  if (!reach || !holds(*reach, found->area)) return nullptr;
  return first;
}

// cs2cs shifts nothing at the centre of the CRS's area: the first operation there is a
// ballpark, the others needing grid files that are not installed or lying elsewhere.
bool ballpark_at_centre(PJ_CONTEXT* context, const PJ* horizontal) {
  const std::optional<AreaOperations> found = area_operations(context, horizontal);
  if (!found) return false;
  const Area& area = found->area;
  const double east = area.east < area.west ? area.east + 360 : area.east;
  const double longitude = (area.west + east) / 2, latitude = (area.south + area.north) / 2;
  const Area centre{longitude, latitude, longitude, latitude};
  for (int i = 0; i < found->count(); ++i) {
    const Object operation(proj().list_get(context, found->operations.get(), i));
    const std::optional<Area> reach = operation != nullptr ? area_of_use(context, operation.get()) : std::nullopt;
    if (!reach || !holds(*reach, centre))
      continue;
    return proj().coordoperation_has_ballpark_transformation(context, operation.get()) != 0;
  }
  return false;
}

// The CRS in +key=value form, bound to WGS84 where PROJ binds it. PROJ binds a CRS
// only to a shift whose area covers the CRS's own; a projected CRS that reaches beyond
// it (LAEA Europe on ETRS89) takes the shift that PROJ binds its geographic base to,
// and a CRS whose datum PROJ binds to none the shift that cs2cs takes in its area.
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
  if (base == nullptr) return text;
  const Object base_bound(proj().crs_create_bound_crs_to_WGS84(context, base.get(), nullptr));
  const bool base_binds = base_bound != nullptr && proj().get_type(base_bound.get()) == PJ_TYPE_BOUND_CRS;
  const Object shift_operation = base_binds ? Object(proj().crs_get_coordoperation(context, base_bound.get()))
                                             : shift_for_area(context, horizontal);
  const Object hub(shift_operation == nullptr ? nullptr
                   : base_binds                ? proj().get_target_crs(context, base_bound.get())
                                               : proj().get_target_crs(context, shift_operation.get()));
  if (hub == nullptr) return text;
  const Object rebound(proj().crs_create_bound_crs(context, crs, hub.get(), shift_operation.get()));
  const std::optional<std::string> rebound_text = text_of(rebound.get());
  return rebound_text ? rebound_text : text;
}

// The module's table of ellipsoids has the name.
bool module_has_ellipsoid(const std::string& name) {
  for (int32_t i = 0; i < qvn::listed_rows(qvn::NamedTable::kEllipsoids); ++i)
    if (name == qvn::listed_row(qvn::NamedTable::kEllipsoids, i).name) return true;
  return false;
}

// The shortest text that reads back as the same double.
std::string shortest(double value) {
  char text[32];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

// An +ellps= that the module's table lacks (GSK2011, PZ90, clrk80ign) becomes the
// figure that PROJ's database gives it: +a and +rf, or +a and +b where the inverse
// flattening is not one of its defining values.
std::string with_module_ellipsoid(PJ_CONTEXT* context, const PJ* crs, std::string definition) {
  const std::string name = entry_value(definition, "ellps");
  if (name.empty() || module_has_ellipsoid(name)) return definition;
  const Object ellipsoid(proj().get_ellipsoid(context, crs));
  double a = 0, b = 0, rf = 0;
  int b_computed = 0;
  if (ellipsoid == nullptr || !proj().ellipsoid_get_parameters(context, ellipsoid.get(), &a, &b, &b_computed, &rf))
    return definition;
  const std::string figure = "+a=" + shortest(a) + (b_computed != 0 && rf != 0 ? " +rf=" + shortest(rf)
                                                                               : " +b=" + shortest(b));
  const size_t at = definition.find("+ellps=" + name);
  if (at != std::string::npos) definition.replace(at, name.size() + 7, figure);
  return definition;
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
  CrsDefinition result{with_module_ellipsoid(context, horizontal.get(), *exported), axes->latitude_first, {}, {}};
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
  // With no transformation known but a ballpark, PROJ shifts nothing either; nor does
  // cs2cs where it can take none of those it knows, which is said.
  if (shift.towgs84.empty() && shift.nadgrids.empty()) {
    const int known = known_transformations(context, horizontal.get());
    const auto transformations = [](int count) {
      return count == 1 ? std::string("one transformation") : std::to_string(count) + " transformations";
    };
    if (known > 0 && !ballpark_at_centre(context, horizontal.get()))
      return refuse(why, "PROJ binds " + datum_name(context, horizontal.get()) +
                             " to WGS 84 by no single 3- or 7-parameter shift, though it knows " + transformations(known) +
                             " between them; give a +key=value definition with the +towgs84 that fits the area");
    if (known > 0)
      result.unshifted = "PROJ knows " + transformations(known) + " from " + datum_name(context, horizontal.get()) +
                         " to WGS 84, but at the centre of its area cs2cs can take none of them (their grid files "
                         "are not installed, or their areas lie elsewhere) and shifts nothing: nor does qvncart";
  }
  return result;
}

}  // namespace qvnconv
