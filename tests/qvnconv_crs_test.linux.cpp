// CRSs that PROJ's database knows (EPSG codes, URNs, WKT) as +key=value definitions
// for the module, and qvnconv converting between such codes against PROJ's cs2cs on
// the same codes and input. Needs proj.db, which Debian installs on Linux.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crs_definition.hpp"
#include "qvncart_host.hpp"
#include "qvnhost.hpp"
#include "support/program_run.hpp"

namespace {

std::set<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

TEST(CrsReference, TellsCrsTextsFromDefinitionsAndFileNames) {
  for (const char* text : {"EPSG:4326", "epsg:31467", "IGNF:LAMB93", "EPSG:31467+5783", "urn:ogc:def:crs:EPSG::4326",
                           "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\"]]", "  PROJCRS[\"x\"]", "{\"type\": \"GeographicCRS\"}"})
    EXPECT_TRUE(qvnconv::is_crs_reference(text)) << text;
  for (const char* text : {"", "+proj=utm +zone=32", "+init=epsg:4326", "points.txt", "12:30", "C:\\data\\in.txt",
                           "data:dir/in.txt", "EPSG:", "EPSG: 4326"})
    EXPECT_FALSE(qvnconv::is_crs_reference(text)) << text;
}

struct Known {
  const char* name;
  const char* text;
  std::vector<std::string> entries;  // each one of the definition's words
  bool latitude_first;
};

void PrintTo(const Known& known, std::ostream* os) { *os << known.text; }

const Known kKnown[] = {
    {"GaussKrueger", "EPSG:31467",
     {"+proj=tmerc", "+lon_0=9", "+x_0=3500000", "+ellps=bessel", "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7"},
     true},
    {"Geographic", "EPSG:4326", {"+proj=longlat", "+datum=WGS84"}, true},
    {"Urn", "urn:ogc:def:crs:EPSG::4326", {"+proj=longlat", "+datum=WGS84"}, true},
    {"LongitudeFirst", "OGC:CRS84", {"+proj=longlat", "+datum=WGS84"}, false},
    {"Utm", "EPSG:32632", {"+proj=utm", "+zone=32", "+datum=WGS84"}, false},
    {"Lambert93", "EPSG:2154", {"+proj=lcc", "+lat_1=49", "+lat_2=44", "+ellps=GRS80", "+towgs84=0,0,0,0,0,0,0"}, false},
    {"Geocentric", "EPSG:4978", {"+proj=geocent", "+datum=WGS84"}, false},
    // PROJ binds no shift to the projected CRS itself, only to its base ETRS89.
    {"LaeaEurope", "EPSG:3035", {"+proj=laea", "+ellps=GRS80", "+towgs84=0,0,0,0,0,0,0"}, true},
    // Polar: both axes point south; the northing is first in UPS North (N,E) only.
    {"UpsNorth", "EPSG:32661", {"+proj=stere", "+lat_0=90", "+datum=WGS84"}, true},
    {"PolarStereographic", "EPSG:3413", {"+proj=stere", "+lat_0=90", "+datum=WGS84"}, false},
    // The null grid shifts nothing.
    {"PseudoMercator", "EPSG:3857", {"+proj=merc", "+nadgrids=@null"}, false},
    {"Compound", "EPSG:31467+5783", {"+proj=tmerc", "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7", "+vunits=m"}, true},
    // Ellipsoids that the module's table lacks come as their figure.
    {"Gsk2011", "EPSG:20927", {"+proj=tmerc", "+a=6378136.5", "+rf=298.2564151", "+towgs84=0,0,0,0,0,0,0"}, true},
    {"ClarkeIgn", "EPSG:3461", {"+proj=utm", "+a=6378249.2", "+b=6356515", "+towgs84=-83,37,124,0,0,0,0"}, false},
    // PROJ binds these datums to none, but ranks first for the CRS's whole area one
    // shift: a null one (GDA94), seven parameters (WGS 72).
    {"NullShiftForTheArea", "EPSG:3112", {"+proj=lcc", "+ellps=GRS80", "+towgs84=0,0,0,0,0,0,0"}, false},
    {"ShiftForTheArea", "EPSG:32332", {"+proj=utm", "+south", "+ellps=WGS72", "+towgs84=0,0,4.5,0,0,0.554,0.219"}, false},
    {"Wkt", "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
     "UNIT[\"degree\",0.0174532925199433]]",
     {"+proj=longlat", "+datum=WGS84"},
     false},
};

class KnownCrs : public testing::TestWithParam<Known> {};

// The entries and axis order come out, and the module takes the definition with a datum
// step of its own: without one it would skip the other side's shift too.
TEST_P(KnownCrs, GivesTheDefinitionTheModuleTakes) {
  const Known& known = GetParam();
  std::string why;
  const auto crs = qvnconv::crs_definition(known.text, &why);
  ASSERT_TRUE(crs) << why;
  const std::set<std::string> words = words_of(crs->definition);
  for (const std::string& entry : known.entries) EXPECT_EQ(words.count(entry), 1u) << entry << " in " << crs->definition;
  EXPECT_EQ(crs->latitude_first, known.latitude_first);
  EXPECT_EQ(crs->unshifted, "");

  qvnhost::Host host;
  auto module = qvnhost::Module::load(host, QVNCART_SO, &why);
  ASSERT_NE(module, nullptr) << why;
  int32_t error = 0;
  qvn::CoordSystem* system = module->create(crs->definition.c_str(), &error);
  ASSERT_NE(system, nullptr) << crs->definition << ": code " << error;
  EXPECT_NE(system->datum_type, qvn::kDatumUnknown) << crs->definition;
  system->release(system);
}

INSTANTIATE_TEST_SUITE_P(Codes, KnownCrs, testing::ValuesIn(kKnown),
                         [](const testing::TestParamInfo<Known>& info) { return info.param.name; });

TEST(CrsDefinition, RefusesWhatTheModuleWouldConvertWrongWithTheReason) {
  const struct {
    const char* text;
    const char* reason;
  } refused[] = {
      {"EPSG:4267", "only through the grid files @conus,@alaska,@ntv2_0.gsb,@ntv1_can.dat"},
      {"EPSG:26717", "only through the grid files"},  // NAD27 / UTM zone 17N
      {"EPSG:27700", "Ordnance Survey of Great Britain 1936 to WGS 84 by no single 3- or 7-parameter shift"},
      {"EPSG:23032", "European Datum 1950 to WGS 84 by no single"},
      {"EPSG:4807", "its angles are in grad"},
      {"EPSG:2053", "(+axis=wsu)"},
      {"EPSG:99999", "PROJ does not know it (crs not found)"},
      {"PROJCS[\"x\"", "PROJ does not know it ("},
      {"urn:ogc:def:coordinateOperation:EPSG::1671", "not a coordinate reference system"},
  };
  for (const auto& r : refused) {
    std::string why;
    const auto crs = qvnconv::crs_definition(r.text, &why);
    EXPECT_FALSE(crs) << r.text << ": " << crs->definition;
    EXPECT_NE(why.find(r.reason), std::string::npos) << r.text << ": " << why;
  }
}

// NAD83(CSRS)v6: every shift that PROJ knows needs a grid file that proj-data does not
// install, so cs2cs takes the ballpark at the centre of its area; so does qvnconv, and
// says why.
TEST(CrsDefinition, BindsNoShiftWhereCs2csTakesNoneAndSaysWhy) {
  std::string why;
  const auto crs = qvnconv::crs_definition("EPSG:8252", &why);
  ASSERT_TRUE(crs) << why;
  EXPECT_EQ(crs->definition.find("towgs84"), std::string::npos) << crs->definition;
  EXPECT_NE(crs->unshifted.find("cs2cs can take none of them"), std::string::npos) << crs->unshifted;
}

TEST(CrsDefinition, WithoutTheDatabaseSaysSo) {
  const std::string empty = testing::TempDir() + "qvnconv_crs_no_db_" + std::to_string(getpid());
  std::filesystem::create_directories(empty);
  const char* saved = std::getenv("PROJ_DATA");
  const std::string saved_value = saved != nullptr ? saved : "";
  setenv("PROJ_DATA", empty.c_str(), 1);
  std::string why;
  const auto crs = qvnconv::crs_definition("EPSG:4326", &why);
  saved != nullptr ? setenv("PROJ_DATA", saved_value.c_str(), 1) : unsetenv("PROJ_DATA");
  std::filesystem::remove(empty);
  EXPECT_FALSE(crs);
  EXPECT_NE(why.find("no PROJ database"), std::string::npos) << why;
}

// End to end. cs2cs would apply the grids that proj-data installs (BETA2007 for
// DHDN), which the module never does: both programs get a data folder that holds
// only proj.db, so cs2cs uses the 7-parameter shift too. The points lie west of 9.9°E,
// where that shift (EPSG:1777) is the one cs2cs picks for DHDN.
using qvntest::Outcome;

// Made on first use, removed when the test program ends.
struct DatabaseOnlyFolder {
  const std::string path = testing::TempDir() + "qvnconv_crs_db_" + std::to_string(getpid());
  DatabaseOnlyFolder() {
    std::filesystem::create_directories(path);
    std::filesystem::create_symlink("/usr/share/proj/proj.db", path + "/proj.db");
  }
  ~DatabaseOnlyFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::string& database_only_folder() {
  static const DatabaseOnlyFolder folder;
  return folder.path;
}

Outcome run(const std::string& program, const std::string& arguments, const std::string& input,
            const std::string& tag) {
  return qvntest::run_with_input("PROJ_DATA=" + database_only_folder() + " " + program + " " + arguments, input,
                                 testing::TempDir() + "qvnconv_crs_" + std::to_string(getpid()) + "_" + tag);
}

struct Row {
  const char* name;
  std::string arguments, input;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    {"GaussKruegerToUtm", "EPSG:31467 +to EPSG:32632", "5800000 3500000\n5550000 3450000 12 x\n5400000 3480000\n"},
    {"GeographicToGaussKrueger", "EPSG:4326 +to EPSG:31467", "52.3 9\n50.1 8.3 12 x\n48d42'N 8d42'E\n"},
    {"InverseSwapsTheAxisOrders", "-I EPSG:4326 +to EPSG:31467", "5800000 3500000\n5550000 3450000 12 x\n"},
    {"FlagsReverseTheCodesOrder", "-r -s EPSG:4326 +to EPSG:31467", "9 52.3\n8.3 50.1 12 x\n"},
    {"GeographicToLambert93", "-f %.4f EPSG:4326 +to EPSG:2154", "46 2\n43.5 -1 10 x\n"},
    {"GeographicToLaeaEurope", "EPSG:4326 +to EPSG:3035", "52 10\n48.1 11.6 x\n"},
    {"DefinitionToCode", "+proj=latlong +datum=WGS84 +to EPSG:32632", "10 52\n-3.7 40.4\n"},
    {"TwoCodesWithoutTo", "EPSG:4326 EPSG:31467", "52.3 9\n50.1 8.3 12 x\n"},
    {"EllipsoidAsItsFigure", "-f %.4f EPSG:4326 +to EPSG:20927", "55 158\n60 161 100 x\n"},
    {"ClarkeIgnAndParis", "-f %.4f EPSG:4326 +to EPSG:27573", "43 1\n45 7.5 x\n"},
    {"NullShiftForTheArea", "-f %.4f EPSG:4326 +to EPSG:3112", "-25 134\n-12.4 130.8 20 x\n"},
    {"ShiftForTheArea", "-f %.4f EPSG:4326 +to EPSG:32332", "-30 9\n-70 7 x\n"},
};

class CrsAgainstCs2cs : public testing::TestWithParam<Row> {};

TEST_P(CrsAgainstCs2cs, SameOutput) {
  const Row& row = GetParam();
  const Outcome expected = run("cs2cs", row.arguments, row.input, std::string(row.name) + "_cs2cs");
  const Outcome actual = run(QVNCONV_EXE, row.arguments, row.input, row.name);
  ASSERT_EQ(expected.status, 0) << expected.err;
  EXPECT_EQ(actual.status, 0) << actual.err;
  EXPECT_EQ(actual.out, expected.out) << "qvnconv " << row.arguments;
}

INSTANTIATE_TEST_SUITE_P(Codes, CrsAgainstCs2cs, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

TEST(CrsCommandLine, RefusalNamesTheCodeAndTheReason) {
  const Outcome grid = run(QVNCONV_EXE, "EPSG:4267 +to EPSG:4326", "37.8 -122.4\n", "grid");
  EXPECT_EQ(grid.status, 2);
  EXPECT_EQ(grid.out, "");
  EXPECT_NE(grid.err.find("\"EPSG:4267\""), std::string::npos) << grid.err;
  EXPECT_NE(grid.err.find("only through the grid files"), std::string::npos) << grid.err;
}

TEST(CrsCommandLine, AnUnshiftedDatumIsAWarningOrWithStrictAnError) {
  const Outcome warned = run(QVNCONV_EXE, "-f %.6f EPSG:4326 +to EPSG:8252", "50 -100\n", "unshifted");
  EXPECT_EQ(warned.status, 0) << warned.err;
  EXPECT_EQ(warned.out, "50.000000\t-100.000000 0.000000\n");
  EXPECT_NE(warned.err.find("warning: the destination CRS \"EPSG:8252\": PROJ knows"), std::string::npos) << warned.err;
  const Outcome strict = run(QVNCONV_EXE, "--strict EPSG:4326 +to EPSG:8252", "50 -100\n", "unshifted_strict");
  EXPECT_EQ(strict.status, 2);
  EXPECT_EQ(strict.out, "");
  EXPECT_NE(strict.err.find("error: the destination CRS"), std::string::npos) << strict.err;
}

TEST(CrsCommandLine, VerboseShowsTheDefinitionMade) {
  const Outcome held = run(QVNCONV_EXE, "-v EPSG:31467 +to EPSG:32632", "", "held");
  EXPECT_EQ(held.status, 0) << held.err;
  EXPECT_NE(held.out.find("+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7"), std::string::npos) << held.out;
  EXPECT_NE(held.out.find("+zone=32"), std::string::npos) << held.out;
}

}  // namespace
