// qvnconv against PROJ's cs2cs on definitions drawn at random: a projection of the
// module's registry with random values for its own keys, a random central meridian,
// false origin, unit, figure and datum shift, and random points, converted forward
// from WGS84 and back with -I. Every answer must equal cs2cs's (1e-6 in the output's
// length unit, 1e-9 degrees), or be named by qvnconv's check against cs2cs, or be
// refused by both; the differences that are meant are one table below, each with its
// reason. A second draw, further down, takes datums, heights, units and EPSG codes.
//
// Seeded and bounded: QVNCONV_RANDOM_SEED picks other draws, QVNCONV_RANDOM_CASES sets
// how many definitions each of the four shards draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/projections/registry.hpp"
#include "definitions/projections/setup_work.hpp"
#include "qvncart_tables.hpp"
#include "support/program_run.hpp"

namespace {

using qvntest::Outcome;

// How random values of the registry's keys are drawn, by key (a trailing "*" takes
// the keys that begin so). Keys without a row are left out of the definitions.
enum class Draw { kAngle, kNumber, kInteger, kFlag, kWord };
struct KeyRange {
  const char* key;
  Draw draw;
  double low, high;
  const char* words = "";  // kWord: the values, blank-separated
};
const KeyRange kKeyRanges[] = {
    {"lat_*", Draw::kAngle, -75, 75},     {"lon_*", Draw::kAngle, -170, 170},   {"lat_ts", Draw::kAngle, -70, 70},
    {"lat_b", Draw::kAngle, -80, 80},     {"lonc", Draw::kAngle, -170, 170},    {"alpha", Draw::kAngle, -80, 80},
    {"gamma", Draw::kAngle, -80, 80},     {"azi", Draw::kAngle, 0, 90},         {"tilt", Draw::kAngle, -60, 60},
    {"theta", Draw::kAngle, -80, 80},     {"o_lat_*", Draw::kAngle, -80, 80},   {"o_lon_*", Draw::kAngle, -170, 170},
    {"o_alpha", Draw::kAngle, 10, 80},    {"h", Draw::kNumber, 2e5, 4e7},       {"n", Draw::kNumber, 0.2, 1},
    {"m", Draw::kNumber, 0.5, 2},         {"W", Draw::kNumber, 1, 3},           {"M", Draw::kNumber, 1, 3},
    {"q", Draw::kNumber, 0.5, 2},         {"zone", Draw::kInteger, 1, 60},      {"lsat", Draw::kInteger, 1, 5},
    {"path", Draw::kInteger, 1, 233},     {"south", Draw::kFlag, 0, 0},         {"guam", Draw::kFlag, 0, 0},
    {"no_cut", Draw::kFlag, 0, 0},        {"ns", Draw::kFlag, 0, 0},            {"czech", Draw::kFlag, 0, 0},
    {"no_rot", Draw::kFlag, 0, 0},        {"no_off", Draw::kFlag, 0, 0},        {"no_uoff", Draw::kFlag, 0, 0},
    {"hyperbolic", Draw::kFlag, 0, 0},    {"sweep", Draw::kWord, 0, 0, "x y"},
};

const KeyRange* range_of(const std::string& key) {
  for (const KeyRange& range : kKeyRanges) {
    const std::string name = range.key;
    if (name.back() == '*' ? key.rfind(name.substr(0, name.size() - 1), 0) == 0 : key == name) return &range;
  }
  return nullptr;
}

// One drawn definition and what the comparison needs to know of it.
struct Definition {
  std::string words;
  std::string id;
  bool geographic = false, geocentric = false, shifted = false, inverse = true;
  bool angular = false;  // ob_tran turning a geographic system: its output is in degrees too
  double lon_0 = 0, central_meridian = 0;  // a UTM zone's meridian where the zone is given
};

class Draws {
 public:
  explicit Draws(uint64_t seed) : random_(seed) {}

  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return uniform(0, 1) < p; }

  // A number as a definition writes it: a few decimals, now and then degrees and
  // minutes with a hemisphere letter.
  std::string angle(double low, double high, bool dms_allowed = true) {
    const double degrees = uniform(low, high);
    std::ostringstream text;
    if (dms_allowed && chance(0.2)) {
      const double magnitude = std::fabs(degrees);
      const int whole = static_cast<int>(magnitude);
      text << whole << 'd' << static_cast<int>((magnitude - whole) * 60) << '\'' << (degrees < 0 ? 'S' : 'N');
    } else {
      text.precision(integer(1, 9));
      text << std::fixed << degrees;
    }
    return text.str();
  }
  std::string number(double low, double high) {
    std::ostringstream text;
    text.precision(integer(0, 6));
    text << std::fixed << uniform(low, high);
    return text.str();
  }

  // A figure: an ellipsoid of the module's table, a sphere, or axis and flattening.
  std::string figure() {
    switch (integer(0, 3)) {
      case 0: return " +R=" + number(6.36e6, 6.38e6);
      case 1: return " +a=" + number(6.37e6, 6.38e6) + " +rf=" + number(290, 305);
      case 2: return " +datum=WGS84";
      default: {
        const int row = integer(0, qvn::listed_rows(qvn::NamedTable::kEllipsoids) - 1);
        return std::string(" +ellps=") + qvn::listed_row(qvn::NamedTable::kEllipsoids, row).name;
      }
    }
  }

  // A datum shift to WGS84, or none.
  std::string shift(bool* shifted) {
    *shifted = chance(0.6);
    if (!*shifted) return "";
    std::string text = " +towgs84=" + number(-400, 400) + "," + number(-400, 400) + "," + number(-400, 400);
    if (chance(0.5))
      text += "," + number(-5, 5) + "," + number(-5, 5) + "," + number(-5, 5) + "," + number(-20, 20);
    return text;
  }

  Definition projected() {
    const qvn::ProjectionRow* row;
    do row = &qvn::kProjections[integer(0, projection_rows() - 1)];
    while (row->kind != qvn::ProjectionKind::kProj);
    Definition d;
    d.id = row->name;
    d.inverse = row->inverse;
    d.words = "+proj=" + d.id;
    if (d.id == "ob_tran") d.words += oblique_projection(d);
    for (const qvn::KeyName* k = row->keys; k != nullptr && *k != nullptr; ++k) {
      std::string name = *k + 1;
      const size_t hole = name.find("%d");
      for (int n = 1; n <= (hole == std::string::npos ? 1 : qvn::kNumberedKeys); ++n) {
        const std::string key =
            hole == std::string::npos ? name : name.substr(0, hole) + std::to_string(n) + name.substr(hole + 2);
        if (const KeyRange* range = range_of(key); range != nullptr && chance(0.7)) d.words += " " + value(key, *range);
      }
    }
    if (chance(0.7)) {
      d.lon_0 = uniform(-170, 170);
      d.words += " +lon_0=" + std::to_string(d.lon_0);
    }
    if (chance(0.4)) d.words += " +lat_0=" + angle(-60, 60, false);
    if (chance(0.5)) d.words += " +x_0=" + number(-1e6, 1e6) + " +y_0=" + number(-1e6, 1e6);
    if (chance(0.2)) d.words += " +k_0=" + number(0.9, 1.1);
    if (chance(0.2)) d.words += chance(0.5) ? " +units=km" : " +units=us-ft";
    add_figure_and_shift(d);
    const size_t zone = d.words.find("+zone=");
    d.central_meridian = d.id == "utm" && zone != std::string::npos ? std::atoi(d.words.c_str() + zone + 6) * 6 - 183
                                                                    : d.lon_0;
    return d;
  }

  // A geographic or geocentric destination, now and then with a prime meridian.
  Definition other() {
    Definition d;
    d.geocentric = chance(0.3);
    d.geographic = !d.geocentric;
    d.id = d.geocentric ? "geocent" : "latlong";
    d.words = "+proj=" + d.id;
    if (d.geographic && chance(0.4)) {
      const int row = integer(0, qvn::listed_rows(qvn::NamedTable::kPrimeMeridians) - 1);
      d.words += std::string(" +pm=") + qvn::listed_row(qvn::NamedTable::kPrimeMeridians, row).name;
    }
    add_figure_and_shift(d);
    return d;
  }

  // Points around the central meridian, heights up to 3000 m.
  std::string points(double lon_0, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      char line[96];
      const double lon = lon_0 + uniform(-60, 60), lat = uniform(-80, 80), height = uniform(0, 3000);
      std::snprintf(line, sizeof line, "%.8f %.8f %.1f\n", lon, lat, height);
      text += line;
    }
    return text;
  }

 private:
  static int projection_rows() {
    int n = 0;
    while (qvn::kProjections[n].name != nullptr) ++n;
    return n;
  }

  std::string value(const std::string& key, const KeyRange& range) {
    switch (range.draw) {
      case Draw::kAngle: return "+" + key + "=" + angle(range.low, range.high);
      case Draw::kNumber: return "+" + key + "=" + number(range.low, range.high);
      case Draw::kInteger: return "+" + key + "=" + std::to_string(integer(int(range.low), int(range.high)));
      case Draw::kFlag: return "+" + key;
      case Draw::kWord: {
        std::istringstream words(range.words);
        std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
        return "+" + key + "=" + all[integer(0, int(all.size()) - 1)];
      }
    }
    return "";
  }

  // ob_tran rotates one of the projections that have no keys of their own.
  std::string oblique_projection(Definition& d) {
    static const char* const kRotated[] = {"moll", "eqc", "sinu", "robin", "latlong", "eck4", "hammer"};
    const std::string rotated = kRotated[integer(0, 6)];
    d.angular = rotated == "latlong";
    return " +o_proj=" + rotated;
  }

  void add_figure_and_shift(Definition& d) {
    const std::string figure_words = figure();
    d.words += figure_words;
    // +datum=WGS84 says the shift itself (cs2cs takes no other figure beside it).
    if (figure_words != " +datum=WGS84") d.words += shift(&d.shifted);
  }

  std::mt19937_64 random_;
};

// The differences that are meant, each with its reason. A row holds for a definition
// whose projection is one of `ids` (any when empty), which holds every word of `with`
// (or, with `either_side`, whose source does) and none of `without`, in the directions
// named: forward from WGS84, or back with -I.
enum class Excused {
  kEveryNumber,
  kPointsBeyondAQuarterTurn,   // qvnconv fails a point more than 90 degrees from the central meridian
  kLatitudesBeyondThePoles,    // a latitude beyond a pole is no answer, from either program
  kQvnconvFailsAPoint,         // where cs2cs answers
  kWithinACentimetre,          // positions and heights, or 1e-6 of themselves
  kWithinTheAgreementTolerance,  // positions to 1e-8 of themselves
  kWithinTenMicrometres,       // positions and heights
  kShiftInsideTheProjection,   // seen in the heights that cs2cs shifts: those, and positions to 1 cm
                               // forward; everything back, where cs2cs reads heights its own way
};
struct KnownDifference {
  std::vector<std::string> ids, with, without;
  bool either_side, forward, inverse;
  Excused excused;
  const char* reason;
};
const KnownDifference kKnownDifferences[] = {
    {{"mill", "vandg", "wintri"}, {}, {}, false, true, true, Excused::kEveryNumber,
     "cs2cs rewrites these definitions (through their WKT form) into another formulation of the projection"},
    {{"geocent"}, {"+towgs84="}, {}, false, true, true, Excused::kEveryNumber,
     "cs2cs ignores a towgs84 on a geocentric definition; the module applies it"},
    {{"krovak", "alsk", "gs48", "gs50"}, {}, {}, false, false, true, Excused::kEveryNumber,
     "these projections have a figure of their own, which the module's inverse keeps and cs2cs's does not"},
    {{"krovak"}, {}, {}, false, true, false, Excused::kWithinTheAgreementTolerance,
     "far from its centre krovak's series carry the last bits of the math functions to some micrometres"},
    {{"utm", "tmerc"}, {}, {}, false, true, false, Excused::kPointsBeyondAQuarterTurn,
     "the module refuses points more than 90 degrees from the central meridian, where PROJ's series diverge"},
    {{"lcc"}, {}, {"+lat_2="}, false, true, true, Excused::kEveryNumber,
     "cs2cs writes a missing lat_2 as 0 (its WKT form has both parallels); PROJ's lcc, and the module, take lat_1"},
    {{"latlong"}, {"+datum=WGS84", "+pm="}, {}, false, true, true, Excused::kEveryNumber,
     "cs2cs takes WGS84 with another prime meridian for a datum of its own, to which it knows no shift"},
    {{"omerc"}, {"+gamma="}, {"+alpha="}, false, true, true, Excused::kEveryNumber,
     "cs2cs rewrites an omerc given by gamma alone (its WKT form needs the azimuth); PROJ's omerc, and the module, "
     "derive the azimuth from gamma"},
    {{"lagrng"}, {}, {"+W="}, false, true, true, Excused::kEveryNumber,
     "the module counts an absent W as 0 and refuses the definition; PROJ 9 takes W as 2"},
    {{"utm"}, {}, {"+zone="}, false, true, true, Excused::kEveryNumber,
     "without a zone the module takes the zone that holds lon_0; cs2cs takes none, or refuses the definition"},
    {{}, {"+ellps=airy"}, {}, true, true, true, Excused::kWithinACentimetre,
     "the module's airy is its table's b=6356256.910, PROJ 9's rf=299.3249646: 0.8 mm apart in b, a few mm on "
     "the map (more where a map runs to thousands of kilometres)"},
    {{"vandg2", "vandg3", "vandg4"}, {}, {}, false, true, true, Excused::kWithinTheAgreementTolerance,
     "their formulas take arcsines and arccosines near 1, where the module's own math functions and glibc's "
     "differ in the last bits: up to 1e-9 of the value, the module's agreement tolerance with PROJ"},
    {{"chamb"}, {}, {"+lat_1=", "+lat_2=", "+lat_3="}, false, true, true, Excused::kEveryNumber,
     "three control points on the equator make Chamberlin's projection degenerate: the last bits of the math "
     "functions move it by some 20 cm (not meant; reported)"},
    {{"ocea"}, {"+lat_2=-"}, {"+lat_1=", "+alpha="}, false, true, true, Excused::kEveryNumber,
     "with lat_1 0 and a southern lat_2, the module's two-point ocea is PROJ's mirrored: the sign of a zero "
     "decides where PROJ puts the pole (not meant; reported)"},
    {{"geocent"}, {}, {}, false, true, true, Excused::kWithinTenMicrometres,
     "the module goes through WGS84's geodetic coordinates to shift geocentric ones; heights some micrometres apart"},
    {{"geos"}, {"+lat_0="}, {}, false, true, true, Excused::kEveryNumber,
     "the module refuses a geos with a lat_0 (-46), which PROJ leaves out"},
    {{}, {}, {}, false, false, true, Excused::kLatitudesBeyondThePoles,
     "where an inverse has no answer, PROJ, or the module, may give a latitude beyond a pole"},
    {{"bipc"}, {}, {}, false, false, true, Excused::kQvnconvFailsAPoint,
     "on the way to some points bipc's inverse iteration takes an arcsine beyond 1: the module's refuses it and "
     "the point, glibc's gives a NaN and the iteration goes on"},
    {{"cea"}, {"+k_0="}, {"+lat_ts="}, false, true, true, Excused::kEveryNumber,
     "cs2cs refuses a cea whose k_0 is beyond 1; the module takes it"},
    {{}, {}, {}, false, true, true, Excused::kShiftInsideTheProjection,
     "for a definition that it cannot write as WKT (a projection of PROJ's own with parameters, a key that the "
     "WKT method lacks), cs2cs shifts the datum inside the projection's step as PROJ 4 did: the height comes out "
     "shifted (and in the definition's unit), seven parameters a few millimetres apart, and going back it reads "
     "the height as such"},
};

bool holds_words(const std::string& definition, const std::vector<std::string>& words) {
  return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return definition.find(w) != std::string::npos; });
}

std::vector<const KnownDifference*> known_differences(const Definition& source, const Definition& destination,
                                                      bool inverse) {
  std::vector<const KnownDifference*> rows;
  for (const KnownDifference& row : kKnownDifferences) {
    const bool id = row.ids.empty() || std::find(row.ids.begin(), row.ids.end(), destination.id) != row.ids.end();
    const bool with = holds_words(destination.words, row.with) || (row.either_side && holds_words(source.words, row.with));
    const bool without = std::none_of(row.without.begin(), row.without.end(), [&](const std::string& w) {
      return destination.words.find(w) != std::string::npos;
    });
    if (id && with && without && (inverse ? row.inverse : row.forward)) rows.push_back(&row);
  }
  return rows;
}

struct Tally {
  int equal = 0, warned = 0, refused_by_both = 0, known = 0;
};

// One point of an output line: its numbers, or nothing for "*\t* inf".
struct Point {
  bool converted = false;
  double x = 0, y = 0, z = 0;
};

std::vector<Point> points_of(const std::string& out) {
  std::vector<Point> points;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    Point p;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first != "*") {
      p.x = std::stod(first);
      words >> p.y >> p.z;
      p.converted = !words.fail();
    }
    points.push_back(p);
  }
  return points;
}

// Each word in single quotes for the shell.
std::string shell_words(const std::string& words) {
  std::istringstream in(words);
  std::string out;
  for (std::string word; in >> word;) {
    out += " '";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    out += "'";
  }
  return out;
}

// What a point of the output is compared with: its place and the tolerance for it.
struct Yardstick {
  bool degrees;               // geographic output
  double metres_per_unit;     // projected output
  // A length on the ground as a northing or latitude, and as an easting or longitude
  // at that latitude (degrees).
  double to_units(double metres) const { return degrees ? metres / 110574 : metres / metres_per_unit; }
  double to_units_east(double metres, double latitude) const {
    return degrees ? metres / (111320 * std::max(std::cos(latitude * M_PI / 180), 1e-3)) : to_units(metres);
  }
};

// Within `tolerance`, or `relative` of the number's size. Far outside a projection's
// domain its numbers run to 1e12 m and more, where the math functions' last bits show:
// beyond 2e7 (farther than most maps put any place on the globe) they are compared to
// 1e-8 of themselves.
bool near(double a, double b, double tolerance, double relative) {
  const double size = std::fabs(a);
  return std::fabs(a - b) <= std::max({tolerance, relative * size, size > 2e7 ? 1e-8 * size : 0.0});
}

bool within(const Point& a, const Point& b, const Yardstick& unit, double metres, double relative = 1e-12) {
  return near(a.x, b.x, unit.to_units_east(metres, a.y), relative) && near(a.y, b.y, unit.to_units(metres), relative) &&
         near(a.z, b.z, metres, relative);
}

// The same answer: 1e-9 degrees, or 1e-6 m in the output's unit, and for numbers
// beyond 1e6 m 1e-12 of themselves (there the module's own math functions and
// glibc's, which cs2cs takes, part in the last bits); heights to 1e-6 m.
bool same_answer(const Point& a, const Point& b, const Yardstick& unit) {
  if (a.converted != b.converted) return false;
  if (!a.converted) return true;
  const double tolerance = unit.degrees ? 1e-9 : unit.to_units(1e-6);
  return near(a.x, b.x, tolerance, 1e-12) && near(a.y, b.y, tolerance, 1e-12) && near(a.z, b.z, 1e-6, 1e-12);
}

// The check's counts of the points it found different (more than 1 mm apart, or failed
// in one program only), and whether it had no answer of cs2cs's at all.
struct Named {
  int apart = 0, one_sided = 0;
  bool no_answer = false;
};
Named named_by_the_check(const std::string& err) {
  Named named;
  const auto count = [&](const std::string& phrase) {
    const size_t at = err.find(phrase);
    if (at == std::string::npos) return 0;
    const size_t line = err.rfind("qvnconv: warning: ", at);
    return line == std::string::npos ? 0 : std::atoi(err.c_str() + line + 18);
  };
  named.apart = count(" points checked differ from cs2cs's answer by more than 1 mm");
  named.one_sided = count(" points checked fail in one of the two programs only");
  named.no_answer = err.find("no answer of cs2cs's to check the points with") != std::string::npos;
  return named;
}

class RandomAgainstCs2cs : public testing::TestWithParam<int> {
 protected:
  std::string base(const std::string& tag) const {
    return testing::TempDir() + "qvnconv_random_" + std::to_string(getpid()) + "_" + tag;
  }
  Outcome run(const std::string& program, const std::string& arguments, const std::string& input,
              const std::string& tag) const {
    return qvntest::run_with_input(program + " " + arguments, input, base(tag));
  }

  // Both programs on the same command; the verdict goes into the tally, a difference
  // that is neither warned about nor meant into a test failure.
  void compare(const std::string& arguments, const Definition& source, const Definition& destination, bool inverse,
               const std::string& input, Tally& tally, std::string* cs2cs_output = nullptr) {
    const Outcome theirs = run("cs2cs", "-f %.12f" + arguments, input, "cs2cs");
    const Outcome ours = run(QVNCONV_EXE, "--threads 1 -f %.12f" + arguments, input, "qvnconv");
    if (cs2cs_output != nullptr) *cs2cs_output = theirs.status == 0 ? theirs.out : "";
    const Named named = named_by_the_check(ours.err);
    const bool warned = named.apart + named.one_sided > 0 || named.no_answer;
    const std::vector<const KnownDifference*> known = known_differences(source, destination, inverse);
    const auto excuses = [&](Excused e) {
      return std::any_of(known.begin(), known.end(), [&](const KnownDifference* row) { return row->excused == e; });
    };
    const std::string told = "qvnconv" + arguments + "\ncs2cs: " + theirs.err + "qvnconv: " + ours.err;
    // qvnconv's status 1 says that some points failed with a code: they are compared.
    if (theirs.status != 0 || ours.status == 2) {
      if (theirs.status != 0 && ours.status == 2) ++tally.refused_by_both;
      else if (warned) ++tally.warned;
      else if (excuses(Excused::kEveryNumber)) ++tally.known;
      else ADD_FAILURE() << "only one program refuses: " << told;
      return;
    }
    const std::vector<Point> a = points_of(theirs.out), b = points_of(ours.out);
    ASSERT_EQ(a.size(), b.size()) << told;
    const Yardstick unit{inverse || destination.geographic || destination.angular,
                         destination.words.find("+units=km") != std::string::npos      ? 1000
                         : destination.words.find("+units=us-ft") != std::string::npos ? 0.304800609601219
                                                                                       : 1};
    std::vector<Point> given;
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);) {
      Point p;
      std::istringstream(line) >> p.x >> p.y >> p.z;
      given.push_back(p);
    }
    // cs2cs's datum shift inside a projection's step shows in the heights it shifts.
    bool shifted_heights = false;
    for (size_t i = 0; i < a.size() && !destination.geocentric; ++i)
      shifted_heights = shifted_heights || (a[i].converted && std::fabs(a[i].z - given[i].z) > 1e-6);
    bool differs = false, excused = false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (same_answer(a[i], b[i], unit)) continue;
      const bool qvnconv_fails = a[i].converted && !b[i].converted, both = a[i].converted && b[i].converted;
      const bool beyond_quarter_turn =
          !inverse && std::fabs(std::remainder(given[i].x - destination.central_meridian, 360)) > 90;
      // Where cs2cs shifts the height, the other rows look at the positions alone.
      const bool heights_shifted = shifted_heights && excuses(Excused::kShiftInsideTheProjection);
      Point compared = a[i];
      if (heights_shifted) compared.z = b[i].z;
      if (excuses(Excused::kEveryNumber) ||
          (excuses(Excused::kPointsBeyondAQuarterTurn) && qvnconv_fails && beyond_quarter_turn) ||
          (excuses(Excused::kLatitudesBeyondThePoles) && unit.degrees &&
           ((a[i].converted && std::fabs(a[i].y) > 90) || (b[i].converted && std::fabs(b[i].y) > 90))) ||
          (excuses(Excused::kQvnconvFailsAPoint) && qvnconv_fails) ||
          (excuses(Excused::kWithinACentimetre) && both && within(compared, b[i], unit, 1e-2, 1e-6)) ||
          (excuses(Excused::kWithinTheAgreementTolerance) && both && within(compared, b[i], unit, 1e-6, 1e-8)) ||
          (excuses(Excused::kWithinTenMicrometres) && both && within(compared, b[i], unit, 1e-5)) ||
          (heights_shifted &&
           (inverse || (both && b[i].z == given[i].z && within(compared, b[i], unit, 1e-2, 1e-6))))) {
        excused = true;
        continue;
      }
      if (!differs && !warned)
        ADD_FAILURE() << "point " << i + 1 << " (" << given[i].x << " " << given[i].y << " " << given[i].z << "): cs2cs " << a[i].x << " " << a[i].y << " " << a[i].z
                      << (a[i].converted ? "" : " (failed)") << ", qvnconv " << b[i].x << " " << b[i].y << " "
                      << b[i].z << (b[i].converted ? "" : " (failed)") << "\n" << told;
      differs = true;
    }
    if (differs && warned) ++tally.warned;
    else if (excused) ++tally.known;
    else if (!differs) ++tally.equal;
  }
};

int env_or(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

TEST_P(RandomAgainstCs2cs, AnswersEqualOrAreWarnedOrRefusedByBoth) {
  const int shard = GetParam();
  const uint64_t seed = static_cast<uint64_t>(env_or("QVNCONV_RANDOM_SEED", 20240611)) * 4 + shard;
  const int cases = env_or("QVNCONV_RANDOM_CASES", 25);
  Draws draws(seed);
  Tally tally;
  for (int c = 0; c < cases; ++c) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(c + 1));
    const bool other = draws.chance(0.2);
    const Definition destination = other ? draws.other() : draws.projected();
    Definition source;
    source.geographic = true;
    source.words = "+proj=latlong +datum=WGS84";
    if (draws.chance(0.3)) {
      source.words = "+proj=latlong" + draws.figure();
      if (source.words.find("datum=WGS84") == std::string::npos) source.words += draws.shift(&source.shifted);
    }
    const std::string arguments = shell_words(source.words) + " +to" + shell_words(destination.words);
    const std::string points = draws.points(destination.lon_0, 12);
    std::string projected_points;
    compare(arguments, source, destination, false, points, tally, &projected_points);
    if (destination.geographic || !destination.inverse || projected_points.empty()) continue;
    // Back from cs2cs's own answers, those that it could give, each with its height as
    // it was given (cs2cs writes some shifted, below); a geocentric Z as cs2cs gave it.
    std::string back;
    std::istringstream answers(projected_points), given(points);
    for (std::string answer, point; std::getline(answers, answer) && std::getline(given, point);) {
      if (answer[0] == '*') continue;
      std::istringstream words(answer);
      std::string x, y, z;
      words >> x >> y >> z;
      if (!destination.geocentric) z = point.substr(point.rfind(' ') + 1);
      back += x + " " + y + " " + z + "\n";
    }
    if (!back.empty()) compare(" -I" + arguments, source, destination, true, back, tally);
  }
  std::printf("seed %llu: %d equal, %d warned about, %d refused by both, %d known differences\n",
              static_cast<unsigned long long>(seed), tally.equal, tally.warned, tally.refused_by_both, tally.known);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomAgainstCs2cs, testing::Range(0, 4));

// Datums, heights, prime meridians, units and EPSG codes: a second draw, compared as
// qvnconv's check against cs2cs compares, on the ground. Each side is geographic,
// geocentric or projected (a few projections that PROJ writes as WKT), with a datum of
// the module's table, an ellipsoid with or without a towgs84 shift, now and then a
// prime meridian, +lon_wrap, +over and a unit; or one of PROJ's EPSG codes. The points
// lie where the datum or the code is used, with heights or none. An answer more than
// 1 mm from cs2cs's, or a point that one program alone fails, must be named by the
// check's warning, counted as the check counts it; a definition may be refused by both
// programs, or by qvnconv with a reason.

// What a side's numbers are, to measure on the ground.
struct Side {
  std::string words;
  enum class Kind { kGeographic, kGeocentric, kProjected } kind = Kind::kGeographic;
  bool latitude_first = false;  // an EPSG code's axis order, as cs2cs takes it
  double to_meter = 1;          // projected and geocentric lengths
  double degrees_per_unit = 1;  // geographic angles
};

// Where a datum is used, to put points there.
struct Home {
  const char* datum;
  double lon, lat;
};
const Home kHomes[] = {{"GGRS87", 23, 38},      {"NAD83", -95, 40},    {"NAD27", -95, 40}, {"potsdam", 10, 51},
                       {"carthage", 9, 34},     {"hermannskogel", 15, 47}, {"ire65", -8, 53}, {"nzgd49", 173, -41},
                       {"OSGB36", -2, 53}};

// The numbers of "1/10", "1./39.37", "1000." in the units table.
double factor_of(const std::string& text) {
  const size_t slash = text.find('/');
  return slash == std::string::npos ? std::stod(text) : std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
}

std::string output_of(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r"); pipe != nullptr) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// PROJ's EPSG codes of one kind, as projinfo lists them (the database's, without the
// deprecated ones).
std::vector<std::string> epsg_codes(const char* kind) {
  std::istringstream lines(output_of(std::string("projinfo --list-crs ") + kind + " --authority EPSG 2>/dev/null"));
  std::vector<std::string> codes;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("EPSG:", 0) == 0) codes.push_back(line.substr(0, line.find(' ')));
  return codes;
}

// An EPSG code as a side: its axis order and unit from its WKT, its area's box.
struct Code {
  Side side;
  double west = -180, south = -90, east = 180, north = 90;
};
Code code_side(const std::string& code) {
  Code c;
  c.side.words = code;
  const std::string wkt = output_of("projinfo -q -o WKT2_2019 " + code + " 2>/dev/null");
  c.side.kind = wkt.rfind("PROJCRS", 0) == 0 ? Side::Kind::kProjected : Side::Kind::kGeographic;
  const size_t axis = wkt.find("AXIS[");
  if (axis != std::string::npos) {
    const std::string first = wkt.substr(axis, wkt.find(']', axis) - axis);
    c.side.latitude_first = c.side.kind == Side::Kind::kGeographic && first.find("latitude") != std::string::npos;
    const char* unit = c.side.kind == Side::Kind::kProjected ? "LENGTHUNIT[" : "ANGLEUNIT[";
    const size_t at = wkt.find(unit, axis);
    if (at != std::string::npos) {
      const double factor = std::atof(wkt.c_str() + wkt.find(',', at) + 1);
      if (c.side.kind == Side::Kind::kProjected) c.side.to_meter = factor;
      else c.side.degrees_per_unit = factor * 180 / M_PI;
    }
  }
  const size_t box = wkt.find("BBOX[");
  if (box != std::string::npos)
    std::sscanf(wkt.c_str() + box, "BBOX[%lf,%lf,%lf,%lf", &c.south, &c.west, &c.north, &c.east);
  if (c.east < c.west) c.east += 360;  // across the antimeridian
  return c;
}

class WiderDraws {
 public:
  explicit WiderDraws(uint64_t seed) : draws_(seed) {}
  Draws& draws() { return draws_; }

  // A datum of the module's table, an ellipsoid with or without a shift, or a figure
  // with one; the place where its points lie.
  std::string datum(double* lon, double* lat) {
    *lon = draws_.uniform(-180, 180), *lat = draws_.uniform(-70, 70);
    const int kind = draws_.integer(0, 9);
    if (kind < 5) {
      const std::string name =
          qvn::listed_row(qvn::NamedTable::kDatums, draws_.integer(0, qvn::listed_rows(qvn::NamedTable::kDatums) - 1)).name;
      for (const Home& home : kHomes)
        if (name == home.datum && draws_.chance(0.8)) *lon = home.lon, *lat = home.lat;
      bool shifted;
      return " +datum=" + name + (kind == 4 ? draws_.shift(&shifted) : "");
    }
    const std::string figure =
        kind == 9 ? " +a=" + draws_.number(6.37e6, 6.38e6) + " +rf=" + draws_.number(290, 305)
                  : std::string(" +ellps=") +
                        qvn::listed_row(qvn::NamedTable::kEllipsoids,
                                        draws_.integer(0, qvn::listed_rows(qvn::NamedTable::kEllipsoids) - 1))
                            .name;
    bool shifted = true;
    return figure + (kind == 8 ? "" : draws_.shift(&shifted));
  }

  std::string prime_meridian() {
    if (!draws_.chance(0.25)) return "";
    if (draws_.chance(0.6)) {
      const int row = draws_.integer(0, qvn::listed_rows(qvn::NamedTable::kPrimeMeridians) - 1);
      return std::string(" +pm=") + qvn::listed_row(qvn::NamedTable::kPrimeMeridians, row).name;
    }
    if (draws_.chance(0.5)) return " +pm=" + draws_.number(-30, 30);
    const int degrees = draws_.integer(0, 30), minutes = draws_.integer(0, 59);
    return " +pm=" + std::to_string(degrees) + "d" + std::to_string(minutes) + "'" + draws_.number(0, 59.9) + "\"" +
           (draws_.chance(0.5) ? "E" : "W");
  }

  // A linear unit of the module's table, or a factor of its own.
  std::string unit(Side& side) {
    if (!draws_.chance(0.35)) return "";
    if (draws_.chance(0.3)) {
      const std::string factor = draws_.number(0.01, 2000);
      side.to_meter = std::stod(factor);
      return " +to_meter=" + factor;
    }
    const qvn::ListedRow row =
        qvn::listed_row(qvn::NamedTable::kUnits, draws_.integer(0, qvn::listed_rows(qvn::NamedTable::kUnits) - 1));
    side.to_meter = factor_of(row.fields[0]);
    return std::string(" +units=") + row.name;
  }

  // A geographic source, or either kind of destination, around (lon, lat).
  Side geographic(bool destination, double lon, const std::string& datum) {
    Side side;
    side.words = "+proj=latlong" + datum + prime_meridian();
    if (destination && draws_.chance(0.15))
      side.words += " +lon_wrap=" + std::to_string(draws_.chance(0.5) ? 180 * draws_.integer(0, 1) : int(lon));
    if (draws_.chance(0.1)) side.words += " +over";
    return side;
  }

  Side geocentric(const std::string& datum) {
    Side side;
    side.kind = Side::Kind::kGeocentric;
    side.words = "+proj=geocent" + datum;
    side.words += unit(side);
    return side;
  }

  // A projection that PROJ writes as WKT, centred near (lon, lat).
  Side projected(double lon, double lat, const std::string& datum) {
    Side side;
    side.kind = Side::Kind::kProjected;
    const std::string lon_0 = " +lon_0=" + draws_.number(lon - 3, lon + 3);
    const double lat_1 = std::clamp(lat + draws_.uniform(-10, 0), -80.0, 80.0);
    const std::string parallels =
        " +lat_1=" + std::to_string(lat_1) + " +lat_2=" + std::to_string(std::clamp(lat_1 + draws_.uniform(2, 15), -80.0, 80.0));
    switch (draws_.integer(0, 6)) {
      case 0:
        side.words = "+proj=utm +zone=" + std::to_string(std::clamp(int(std::floor((lon + 180) / 6)) + 1, 1, 60)) +
                     (lat < 0 && draws_.chance(0.7) ? " +south" : "");
        break;
      case 1: side.words = "+proj=tmerc" + lon_0 + " +k_0=" + draws_.number(0.9996, 1) + " +x_0=500000"; break;
      case 2: side.words = "+proj=merc" + lon_0 + (draws_.chance(0.5) ? " +lat_ts=" + draws_.number(0, 60) : ""); break;
      case 3: side.words = "+proj=lcc" + lon_0 + parallels + " +lat_0=" + std::to_string(lat_1); break;
      case 4: side.words = "+proj=aea" + lon_0 + parallels; break;
      case 5: side.words = "+proj=laea" + lon_0 + " +lat_0=" + draws_.number(lat - 5, lat + 5); break;
      default: side.words = "+proj=eqc" + lon_0 + " +lat_ts=" + draws_.number(0, 50); break;
    }
    if (draws_.chance(0.3)) side.words += " +x_0=" + draws_.number(-5e5, 5e5) + " +y_0=" + draws_.number(-5e5, 5e5);
    side.words += datum + prime_meridian();
    side.words += unit(side);
    if (draws_.chance(0.1)) side.words += " +over";
    return side;
  }

  // Points within a box, in the side's axis order, each with a height, or none at all.
  std::string points(const Side& source, double west, double south, double east, double north, int count) {
    const bool heights = draws_.chance(0.7);
    std::string text;
    for (int i = 0; i < count; ++i) {
      double lon = draws_.uniform(west, east), lat = draws_.uniform(south, north);
      if (lon > 180) lon -= 360;
      lon /= source.degrees_per_unit, lat /= source.degrees_per_unit;
      char line[96];
      const int n = std::snprintf(line, sizeof line, "%.8f %.8f", source.latitude_first ? lat : lon,
                                  source.latitude_first ? lon : lat);
      if (heights) std::snprintf(line + n, sizeof line - n, " %.1f", draws_.uniform(-200, 4000));
      text += line;
      text += "\n";
    }
    return text;
  }

 private:
  Draws draws_;
};

// Two answers on the ground, in metres, as the check measures them: a geographic
// side's degrees as on a sphere of WGS84's axis, its heights as they are.
double metres_apart(const Point& ours, const Point& theirs, const Side& side) {
  if (side.kind != Side::Kind::kGeographic) {
    const double horizontal = std::hypot(ours.x - theirs.x, ours.y - theirs.y) * side.to_meter;
    const double vertical = (ours.z - theirs.z) * (side.kind == Side::Kind::kGeocentric ? side.to_meter : 1);
    return std::hypot(horizontal, vertical);
  }
  const double scale = side.degrees_per_unit;
  const auto lon = [&](const Point& p) { return (side.latitude_first ? p.y : p.x) * scale; };
  const auto lat = [&](const Point& p) { return (side.latitude_first ? p.x : p.y) * scale; };
  const double metres_per_degree = 6378137 * M_PI / 180;
  const double east = (lon(ours) - lon(theirs)) * std::cos(lat(ours) * M_PI / 180) * metres_per_degree;
  const double north = (lat(ours) - lat(theirs)) * metres_per_degree;
  return std::hypot(std::hypot(east, north), ours.z - theirs.z);
}

struct WiderTally {
  int equal = 0, named = 0, refused_by_both = 0, refused_by_qvnconv = 0, overcounted = 0;
};

class RandomDatumsAgainstCs2cs : public RandomAgainstCs2cs {
 protected:
  // Both programs on one command; a difference that the check does not name, or counts
  // short, fails the test. Returns cs2cs's output where it converted.
  std::string compare(const std::string& arguments, const Side& output, const std::string& input, WiderTally& tally) {
    const Outcome theirs = run("cs2cs", "-f %.12f" + arguments, input, "cs2cs");
    const Outcome ours = run(QVNCONV_EXE, "--threads 1 -f %.12f" + arguments, input, "qvnconv");
    const std::string told = "qvnconv" + arguments + "\ninput:\n" + input + "cs2cs (" + std::to_string(theirs.status) +
                             "):\n" + theirs.out + theirs.err + "qvnconv (" + std::to_string(ours.status) + "):\n" +
                             ours.out + ours.err;
    const Named named = named_by_the_check(ours.err);
    if (ours.status == 2) {
      if (theirs.status != 0) ++tally.refused_by_both;
      else if (ours.err.find("qvnconv: ") != std::string::npos) ++tally.refused_by_qvnconv;
      else ADD_FAILURE() << "qvnconv refuses without a reason:\n" << told;
      return "";
    }
    if (theirs.status != 0) {
      if (named.no_answer) ++tally.named;
      else ADD_FAILURE() << "cs2cs refuses, qvnconv converts and does not say so:\n" << told;
      return "";
    }
    const std::vector<Point> a = points_of(theirs.out), b = points_of(ours.out);
    EXPECT_EQ(a.size(), b.size()) << told;
    int apart = 0, one_sided = 0;
    std::string which;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      if (a[i].converted != b[i].converted) ++one_sided, which += " " + std::to_string(i + 1) + " (one fails)";
      else if (a[i].converted && !(metres_apart(b[i], a[i], output) <= 1e-3))
        ++apart, which += " " + std::to_string(i + 1) + " (" + std::to_string(metres_apart(b[i], a[i], output)) + " m)";
    }
    if (apart > named.apart || one_sided > named.one_sided)
      ADD_FAILURE() << "points" << which << " differ from cs2cs's answers; the check names " << named.apart
                    << " more than 1 mm apart and " << named.one_sided << " failed in one program:\n" << told;
    if (apart < named.apart || one_sided < named.one_sided) ++tally.overcounted;
    if (apart + one_sided > 0) ++tally.named;
    else ++tally.equal;
    return theirs.out;
  }
};

TEST_P(RandomDatumsAgainstCs2cs, DatumsHeightsUnitsAndCodesEqualOrNamed) {
  const int shard = GetParam();
  const uint64_t seed = static_cast<uint64_t>(env_or("QVNCONV_RANDOM_SEED", 20240611)) * 4 + shard;
  const int cases = env_or("QVNCONV_RANDOM_CASES", 25);
  WiderDraws wider(seed);
  Draws& draws = wider.draws();
  const std::vector<std::string> geographic_codes = epsg_codes("geographic_2d"), projected_codes = epsg_codes("projected");
  ASSERT_FALSE(geographic_codes.empty() || projected_codes.empty()) << "projinfo lists no EPSG codes";
  WiderTally tally;
  int codes = 0;
  for (int c = 0; c < cases; ++c) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(c + 1));
    double lon, lat, unused_lon, unused_lat;
    const std::string source_datum = wider.datum(&lon, &lat), destination_datum = wider.datum(&unused_lon, &unused_lat);
    double west = lon - 8, east = lon + 8, south = std::max(lat - 6, -85.0), north = std::min(lat + 6, 85.0);
    Side source = wider.geographic(false, lon, source_datum), destination;
    const int kind = draws.integer(0, 9);
    if (kind < 2) {
      // A code for the destination, or for the source, the points in its area.
      const std::vector<std::string>& list = kind == 0 ? projected_codes : geographic_codes;
      const Code code = code_side(list[draws.integer(0, int(list.size()) - 1)]);
      ++codes;
      west = code.west, east = code.east, south = code.south, north = code.north;
      if (kind == 1 && draws.chance(0.5)) source = code.side, destination = wider.geographic(true, lon, destination_datum);
      else destination = code.side;
    } else if (kind < 5) {
      destination = wider.geographic(true, lon, destination_datum);
    } else if (kind < 7) {
      destination = wider.geocentric(destination_datum);
    } else {
      destination = wider.projected(lon, lat, destination_datum);
    }
    const std::string arguments = shell_words(source.words) + " +to" + shell_words(destination.words);
    const std::string points = wider.points(source, west, south, east, north, 8);
    const std::string answers = compare(arguments, destination, points, tally);
    // Back from cs2cs's answers, with the heights as they were given (cs2cs writes some
    // shifted), a geocentric Z as cs2cs gave it.
    std::string back;
    std::istringstream answer_lines(answers), given(points);
    for (std::string answer, point; std::getline(answer_lines, answer) && std::getline(given, point);) {
      if (answer.empty() || answer[0] == '*') continue;
      std::istringstream words(answer), given_words(point);
      std::string x, y, z, given_x, given_y, height;
      words >> x >> y >> z;
      given_words >> given_x >> given_y >> height;
      back += x + " " + y + (destination.kind == Side::Kind::kGeocentric ? " " + z : height.empty() ? "" : " " + height) + "\n";
    }
    if (!back.empty()) compare(" -I" + arguments, source, back, tally);
  }
  std::printf("seed %llu: %d equal, %d named by the check, %d refused by both, %d by qvnconv alone, %d counted higher "
              "by the check; %d EPSG codes\n",
              static_cast<unsigned long long>(seed), tally.equal, tally.named, tally.refused_by_both,
              tally.refused_by_qvnconv, tally.overcounted, codes);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomDatumsAgainstCs2cs, testing::Range(0, 4));

}  // namespace
