// qvnconv end to end: the program, running the real module in our host, against
// PROJ's own cs2cs on the same definitions, options and input. QVNCONV_COMMAND runs
// another build of the program instead (the Windows one under wine); the carriage
// returns of its text output are dropped before comparing.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qvncart_tables.hpp"
#include "sample_definitions.hpp"
#include "support/program_run.hpp"

namespace {

using qvntest::Outcome;
using qvntest::read_file;

// Runs `program arguments input-file` through the shell; arguments come from the
// table below and are quoted there where the shell would otherwise change them.
// Files of this test process: test programs of other build trees may run at once.
std::string file_base(const std::string& tag) {
  return testing::TempDir() + "qvnconv_e2e_" + std::to_string(getpid()) + "_" + tag;
}

Outcome run(const std::string& program, const std::string& arguments, const std::string& input,
            const std::string& tag) {
  return qvntest::run_with_input(program + " " + arguments, input, file_base(tag));
}

const char* const kQvnconvCommand = std::getenv("QVNCONV_COMMAND");
const std::string QVNCONV = kQvnconvCommand != nullptr ? kQvnconvCommand : QVNCONV_EXE;
// With PROJ's database named, as the Windows program needs it for CRS codes and for
// cs2cs's answers as cs2cs finds them (on Linux PROJ finds it there by itself).
const std::string QVNCONV_WITH_DATABASE = "PROJ_DATA=/usr/share/proj " + QVNCONV;

const std::string kWgs84 = "+proj=latlong +datum=WGS84";
const std::string kUtm32 = "+proj=utm +zone=32 +datum=WGS84";
// PROJ 9's cs2cs resolves a datum name to the EPSG operations of the datum's area
// (grids, other parameter sets), so its side spells out the seven parameters that
// the module's datum table holds for the name.
const std::string kPotsdam = "+ellps=bessel +towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7";
const std::string kOsgb36 =
    "+ellps=airy +towgs84=446.448,-125.157,542.060,0.1502,0.2470,0.8421,-20.4894";
const std::string kGaussKrueger3 = "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0";
const std::string kNationalGrid = "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000";
const std::string kLambert93 =
    "+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80 +towgs84=0,0,0";
const std::string kLambertIIParis =
    "+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 +y_0=2200000 "
    "+a=6378249.2 +b=6356515 +towgs84=-168,-60,320 +pm=paris";

struct Row {
  const char* name;
  std::string options, source, destination;
  std::string input;
  std::string cs2cs_source = "", cs2cs_destination = "";  // when cs2cs needs other words
};

const Row kRows[] = {
    {"GeographicToUtmWithDmsInputAndEcho", "-E", kWgs84, kUtm32,
     "10 52\n9d30'15\"E 52d22.5'N 12.5 station A\n# a comment\n3.5 -33.25 tail\n-3.7\t40.4\n"},
    {"UtmToGeographicInDms", "", kUtm32, kWgs84,
     "500000 5800000\n568649.70\t5761510.32 15 x\n400000 -1000000\n"},
    {"UtmToGeographicDecimal", "-f %.10f", kUtm32, kWgs84, "500000 5800000\n612345.6 4987654.3 7\n"},
    {"SecondsDigitsFixedAndFree", "-W4", kUtm32, kWgs84, "500000 5800000\n612345.6 4987654.3\n"},
    {"SecondsDigitsOne", "-w1", kUtm32, kWgs84, "500000 5800000\n612345.6 4987654.3\n"},
    {"InverseFlag", "-I", kWgs84, kUtm32, "500000 5800000\n612345.6 4987654.3 3 x\n"},
    {"LatitudeFirstInAndOut", "-r -s", kWgs84, "+proj=latlong +datum=potsdam",
     "52.5 13.4\n48d8'N 11d34'E 100 Munich\n", "", "+proj=latlong " + kPotsdam},
    {"ThreeParameterDatum", "", kWgs84, "+proj=utm +zone=31 +ellps=intl +towgs84=-87,-98,-121",
     "2 46\n-1 43.5 x\n"},
    {"SevenParameterDatumProjectedToProjected", "", kGaussKrueger3 + " +datum=potsdam", kUtm32,
     "3500000 5800000\n3600000 5900000 5 x\n", kGaussKrueger3 + " " + kPotsdam},
    {"SevenParameterDatumNationalGrid", "-r", kWgs84, kNationalGrid + " +datum=OSGB36",
     "55.95 -3.19 Edinburgh\n51.48 -0.01 Greenwich\n", "", kNationalGrid + " " + kOsgb36},
    {"UnitsByName", "", kWgs84, kUtm32 + " +units=us-ft", "10 52\n-70 -33 5\n"},
    {"UnitsByFactor", "-I", kWgs84, kUtm32 + " +to_meter=0.3048", "1640000 19000000\n"},
    {"PrimeMeridianParis", "-f %.8f", kLambertIIParis, kWgs84, "600000 2200000\n650000 2400000 10 x\n"},
    {"PrimeMeridianAsAngle", "-E", kWgs84, "+proj=latlong +pm=2d20'14.025 +datum=WGS84", "2 46\n-1 43.5\n"},
    {"GeocentricFromGeographic", "-f %.3f", kWgs84, "+proj=geocent +datum=WGS84",
     "10 52 100\n-70 -33 2500\n"},
    {"GeocentricToGeographic", "-f %.8f", "+proj=geocent +datum=WGS84", kWgs84,
     "3874573.03 683276.40 5002386.51\n"},
    {"MercatorWithTrueScaleLatitude", "", kWgs84, "+proj=merc +lat_ts=30 +datum=WGS84", "10 52\n-70 -33\n"},
    {"Robinson", "", kWgs84, "+proj=robin +datum=WGS84 +lon_0=10", "12 52\n-70 -33\n"},
    {"LambertConformalTwoParallels", "", kWgs84, kLambert93, "2 46\n-1 43.5\n"},
    {"LambertConformalInverse", "-I", kWgs84, kLambert93, "600000 2200000\n650000 6400000 10 x\n"},
    {"FailingPointAmongOthers", "", kWgs84, kUtm32, "10 52\n10 95 tail\n12 50\n"},
    {"DecimalsAndControlLines", "-d 3 -t%", kWgs84, kUtm32, "%c passed\n10 52\n12 50 x\n"},
    {"ErrorText", "-e X", kWgs84, kUtm32, "10 52\n10 95 tail\n"},
    // Longitudes in -180..180 where a prime meridian is applied, as far as +over and
    // +lon_wrap let them; a point on a central meridian of 10 degrees with no sign.
    {"PrimeMeridianResultInRange", "-f %.6f", kWgs84, "+proj=latlong +pm=ferro +datum=WGS84",
     "170 10\n-170 10\n10 10\n"},
    {"PrimeMeridianResultInDms", "", kWgs84, "+proj=latlong +pm=ferro +datum=WGS84", "170 10\n"},
    {"PrimeMeridianWithOver", "-f %.6f", kWgs84, "+proj=latlong +pm=ferro +datum=WGS84 +over", "170 10\n"},
    {"SourcePrimeMeridianInRange", "-f %.6f", "+proj=latlong +pm=ferro +datum=WGS84", kWgs84, "-170 10\n"},
    {"SourcePrimeMeridianWithOver", "-f %.6f", "+proj=latlong +pm=ferro +datum=WGS84 +over", kWgs84, "-170 10\n"},
    {"PrimeMeridianAfterInverse", "-f %.6f", "+proj=utm +zone=1 +datum=WGS84", "+proj=latlong +datum=WGS84 +pm=bern",
     "500000 5000000\n"},
    {"LongitudeWrapAroundZero", "-f %.6f", kWgs84, kWgs84 + " +lon_wrap=0", "190 10\n"},
    // Around 180 degrees 0 stays 0, as does a hair below it; a source's wrap too.
    {"LongitudeWrapAround180", "-f %.12f", kWgs84, kWgs84 + " +lon_wrap=180",
     "0 10\n360 10\n-360 10\n-1e-12 10\n1e-12 10\n180 10\n-180 10\n540 10\n359.9999999 10\n"},
    {"LongitudeWrapAroundMinus180", "-f %.12f", kWgs84, kWgs84 + " +lon_wrap=-180", "0 10\n180 10\n-190 10\n190 10\n"},
    {"SourceLongitudeWrap", "-f %.6f", kWgs84 + " +lon_wrap=180", kWgs84, "190 10\n-190 10\n370 10\n"},
    // Input as cs2cs reads it: radians with an r, a byte-order mark before the first line,
    // a height of positive infinity failing its point.
    {"RadiansSuffix", "-f %.6f", kWgs84, kUtm32, "0.17r 0.9r\n-0.17R 0.9r x\n0.17rW 0.9r\n"},
    {"ByteOrderMark", "", kWgs84, kUtm32, "\xEF\xBB\xBF" "10 52\n12 50\n"},
    {"InfiniteHeightFailsThePoint", "", kWgs84, kUtm32, "10 52 inf tail\n10 52 1e400\n12 50 7\n"},
    {"NoNegativeZero", "-f %.2f", kWgs84, "+proj=tmerc +lon_0=10 +ellps=WGS84", "10 0\n10 0 -0\n"},
    // ob_tran turning a geographic system gives angles, written as angles.
    {"RotatedGeographic", "", "+proj=latlong +R=6370997", "+proj=ob_tran +o_proj=latlong +o_lat_p=40 +o_lon_p=10 +R=6370997",
     "10 50\n-20 -30 5\n"},
    {"RotatedGeographicInverse", "-I", "+proj=latlong +R=6370997",
     "+proj=ob_tran +o_proj=latlong +o_lat_p=40 +o_lon_p=10 +R=6370997", "-170 80\n16d24'31.775\"E 0d25'43.024\"N\n"},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class AgainstCs2cs : public testing::TestWithParam<Row> {};

TEST_P(AgainstCs2cs, SameOutput) {
  const Row& row = GetParam();
  auto quoted = [](const std::string& words) {
    std::string text;
    for (char c : words) text += c == '\'' ? std::string("\\'") : std::string(1, c);
    return text;
  };
  const std::string ours = quoted(row.options + " " + row.source + " +to " + row.destination);
  const std::string theirs =
      quoted(row.options + " " + (row.cs2cs_source.empty() ? row.source : row.cs2cs_source) + " +to " +
             (row.cs2cs_destination.empty() ? row.destination : row.cs2cs_destination));
  const Outcome expected = run("cs2cs", theirs, row.input, std::string(row.name) + "_cs2cs");
  const Outcome actual = run(QVNCONV, ours, row.input, row.name);
  ASSERT_EQ(expected.status, 0) << expected.err;
  EXPECT_EQ(actual.status, 0) << actual.err;
  EXPECT_EQ(actual.out, expected.out) << "qvnconv " << ours;
}

INSTANTIATE_TEST_SUITE_P(Conversions, AgainstCs2cs, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// A wider sweep: projections of many families, each with its sample definition on the
// WGS84 ellipsoid, forward on three places and back (-I) from two projected points.
// (imw_p's sample is made for Europe: far from it, at -70 -33, cs2cs prints "-nan -nan"
// where qvnconv prints its failed point, "* * inf".)
const struct {
  const char* name;
  const char* id;
} kProjections[] = {
    {"Aea", "aea"},       {"Laea", "laea"},     {"SterePolar", "stere"}, {"Eqc", "eqc"},       {"Cea", "cea"},
    {"Sinu", "sinu"},     {"Moll", "moll"},     {"Eck4", "eck4"},        {"Cass", "cass"},     {"Poly", "poly"},
    {"Aeqd", "aeqd"},     {"Ortho", "ortho"},   {"Omerc", "omerc"},      {"Somerc", "somerc"}, {"Sterea", "sterea"},
    {"Eqdc", "eqdc"},     {"Bonne", "bonne"},   {"Hammer", "hammer"},    {"Geos", "geos"},     {"Nsper", "nsper"},
    {"Tpeqd", "tpeqd"},   {"Goode", "goode"},   {"Loxim", "loxim"},      {"Lsat", "lsat"},
};

std::vector<Row> projection_rows() {
  std::string error;
  const auto samples = qvnsamples::read_sample_definitions(qvnsamples::kSampleDefinitionsFile, error);
  std::vector<Row> rows;
  for (const auto& p : kProjections) {
    const auto sample = samples.find(p.id);
    // A missing sample makes a definition that both programs refuse, and says why.
    const std::string destination = sample != samples.end()
                                        ? qvnsamples::without_figure(sample->second.definition) + " +ellps=WGS84"
                                        : "+proj=" + std::string(p.id) + " +no_sample_definition " + error;
    rows.push_back({p.name, "-f %.4f", kWgs84, destination, "11 52\n-70 -33 5 x\n120 10\n"});
    rows.push_back({p.name, "-I", kWgs84, destination, "100000 200000\n-1500000 -800000 7\n"});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Projections, AgainstCs2cs, testing::ValuesIn(projection_rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                           return info.param.name + std::string(info.param.options == "-I" ? "Inverse" : "Forward");
                         });

TEST(Qvnconv, RefusedDefinitionNamesTheSideTheMessageAndTheCode) {
  const Outcome theirs = run("cs2cs", kWgs84 + " +to +proj=utm +zone=61 +datum=WGS84", "10 52\n", "refused_cs2cs");
  EXPECT_NE(theirs.status, 0);
  const Outcome ours = run(QVNCONV, kWgs84 + " +to +proj=utm +zone=61 +datum=WGS84", "10 52\n", "refused");
  EXPECT_EQ(ours.status, 2);
  EXPECT_EQ(ours.out, "");
  EXPECT_EQ(ours.err,
            "qvnconv: destination definition \"+proj=utm +zone=61 +datum=WGS84\" refused: "
            "zone is out of range (code -35)\n");
  const Outcome source = run(QVNCONV, "+proj=foo +to " + kWgs84, "", "refused_source");
  EXPECT_EQ(source.status, 2);
  EXPECT_EQ(source.err, "qvnconv: source definition \"+proj=foo\" refused: unknown projection name (code -5)\n");
  // With -I the sides keep the names the user gave them.
  const Outcome inverse = run(QVNCONV, "-I " + kWgs84 + " +to +proj=foo", "", "refused_inverse");
  EXPECT_EQ(inverse.status, 2);
  EXPECT_EQ(inverse.err, "qvnconv: destination definition \"+proj=foo\" refused: unknown projection name (code -5)\n");
}

TEST(Qvnconv, LineWithoutCoordinatesIsReportedPassedOnAndFailsTheRun) {
  const Outcome ours = run(QVNCONV, kWgs84 + " +to " + kUtm32, "10 52\nnot a point\n\n12 50\n", "bad_line");
  EXPECT_EQ(ours.status, 1);
  EXPECT_EQ(ours.out, "568649.70\t5761510.32 0.00\nnot a point\n\n714984.24\t5542944.02 0.00\n");
  EXPECT_EQ(ours.err, "qvnconv: " + file_base("bad_line") + ".in:2: no coordinates in this line\n");
  const Outcome piped = run(QVNCONV, kWgs84 + " +to " + kUtm32 + " <", "10 52\n\nnot a point\n", "bad_line_piped");
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.out, "568649.70\t5761510.32 0.00\n\nnot a point\n");
  EXPECT_EQ(piped.err, "qvnconv: <stdin>:3: no coordinates in this line\n");
}

TEST(Qvnconv, PointFailuresMarkOnlyTheirPoints) {
  // A lone failing point is still only that point (the module ends one-point calls).
  const Outcome lone = run(QVNCONV, kWgs84 + " +to " + kUtm32, "10 95 tail\n", "lone_point");
  EXPECT_EQ(lone.status, 0) << lone.err;
  EXPECT_EQ(lone.out, "*\t* inf tail\n");
  // A projection without an inverse ends every call: each point is marked, the code
  // is reported once and the run fails.
  const Outcome no_inverse = run(QVNCONV, "-I " + kWgs84 + " +to +proj=airy +ellps=WGS84", "1 2\n3 4 x\n", "no_inverse");
  EXPECT_EQ(no_inverse.status, 1);
  EXPECT_EQ(no_inverse.out, "*\t* inf\n*\t* inf x\n");
  EXPECT_EQ(no_inverse.err,
            "qvnconv: points not converted: iteration did not converge, or no inverse projection (code -17)\n");
}

TEST(Qvnconv, UnreadableFileIsReportedAndTheOthersAreConverted) {
  const Outcome ours = run(QVNCONV, kWgs84 + " +to " + kUtm32 + " /nonexistent/in.txt /", "10 52\n", "unreadable");
  EXPECT_EQ(ours.status, 1);
  EXPECT_EQ(ours.out, "568649.70\t5761510.32 0.00\n");
  // The reason for the folder is the C library's: "Is a directory" here, msvcrt's
  // "Permission denied" for the Windows program.
  EXPECT_EQ(ours.err.rfind("qvnconv: cannot read /nonexistent/in.txt: No such file or directory\n"
                           "qvnconv: cannot read /: ", 0),
            0u) << ours.err;
  EXPECT_EQ(std::count(ours.err.begin(), ours.err.end(), '\n'), 2) << ours.err;
}

TEST(Qvnconv, ManyBatchesStreamInOrder) {
  std::string input;
  for (int i = 0; i < 10000; ++i) input += std::to_string(5 + i % 9) + " " + std::to_string(40 + i % 17) + " #" + std::to_string(i) + "\n";
  const Outcome expected = run("cs2cs", kWgs84 + " +to " + kUtm32, input, "batches_cs2cs");
  const Outcome ours = run(QVNCONV, kWgs84 + " +to " + kUtm32, input, "batches");
  EXPECT_EQ(ours.status, 0) << ours.err;
  EXPECT_TRUE(ours.out == expected.out);  // 10000 lines: no diff dump
}

TEST(Qvnconv, HelpAndUsageErrors) {
  const Outcome help = run(QVNCONV, "-h", "", "help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: qvnconv [options] <source definition> +to <destination definition>", 0), 0u);
  const Outcome usage = run(QVNCONV, "-w 9 " + kWgs84 + " +to " + kUtm32, "", "usage");
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("-w needs a number of digits from 0 to 8"), std::string::npos);
}

// What the module leaves out is said: a grid-shift datum (NAD27 names grids that the
// module never opens: the points pass unshifted, about 95 m off here) warns, and is
// refused with --strict; entries no lookup used are named, the ones that say nothing
// to the module on purpose are not.
TEST(Qvnconv, WhatTheModuleLeavesOutIsSaid) {
  const std::string nad27 = "+proj=latlong +datum=NAD27";
  const Outcome grid = run(QVNCONV, "--no-compare " + nad27 + " +to +proj=latlong +datum=NAD83", "-122.4 37.8\n", "grid");
  EXPECT_EQ(grid.status, 0);
  EXPECT_EQ(grid.out, "122d24'W\t37d48'N 0.000\n");
  EXPECT_EQ(grid.err, "qvnconv: warning: the source definition \"" + nad27 +
                          "\" names a grid-shift datum; qvncart applies no grid shift, so the points pass that "
                          "step unshifted\n");
  const Outcome strict = run(QVNCONV, "--strict " + nad27 + " +to " + kWgs84, "-122.4 37.8\n", "strict");
  EXPECT_EQ(strict.status, 2);
  EXPECT_EQ(strict.out, "");
  EXPECT_EQ(strict.err.rfind("qvnconv: error: the source definition", 0), 0u) << strict.err;

  const std::string merc = "+proj=merc +zone=32 +axis=neu +datum=WGS84 +units=km +no_defs +type=crs";
  const Outcome unused = run(QVNCONV, kWgs84 + " +to " + merc, "10 52\n", "unused");
  EXPECT_EQ(unused.status, 0);
  EXPECT_EQ(unused.err, "qvnconv: warning: the destination definition \"" + merc +
                            "\" has entries that qvncart does not use: +zone=32 +axis=neu\n");
  const Outcome quiet = run(QVNCONV, kWgs84 + " +to " + kUtm32 + " +no_defs", "10 52\n", "quiet");
  EXPECT_EQ(quiet.err, "");
  // The null grid shifts nothing: leaving it out changes no point.
  const Outcome null_grid = run(QVNCONV, kWgs84 + " +to +proj=merc +a=6378137 +b=6378137 +nadgrids=@null", "10 52\n",
                                "null_grid");
  EXPECT_EQ(null_grid.err, "");
  // A towgs84 value that is no number makes every shifted point fail; with --lenient
  // the definition is taken all the same, and the reason is said.
  const std::string bad_shift = "+proj=latlong +ellps=intl +towgs84=1,abc,3";
  const Outcome shift = run(QVNCONV, "--no-compare --lenient " + bad_shift + " +to " + kWgs84, "10 52\n", "bad_shift");
  EXPECT_EQ(shift.status, 0);
  EXPECT_EQ(shift.out, "*\t* inf\n");
  EXPECT_EQ(shift.err, "qvnconv: warning: the source definition \"" + bad_shift +
                           "\" has values not read whole: +towgs84=1,abc,3 is taken as 1,NaN,3 (\"abc\" is no "
                           "number)\nqvnconv: warning: the source definition \"" + bad_shift +
                           "\" has a towgs84 value that reads as no number; every point that its datum shift "
                           "reaches fails\n");
}

// The heights of the input go into the datum shift, and come out as they went in, as
// in cs2cs: over Germany a shift at 3000 m lands about 10 cm from the one at 0 m.
// Each point agrees with cs2cs's to 1 mm, for a three- and a seven-parameter shift,
// into a geographic and a projected system.
TEST(Qvnconv, HeightsGoIntoTheDatumShift) {
  const std::string heights_input =
      "13.4 52.5 0 Berlin\n13.4 52.5 1000\n13.4 52.5 3000\n11.58 48.14 0 Munich\n11.58 48.14 1000\n"
      "11.58 48.14 3000\n7.1 50.7 3000 Bonn\n";
  const std::string shifts[] = {"+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7", "+towgs84=582,105,414"};
  const std::string systems[] = {"+proj=latlong +ellps=bessel", "+proj=tmerc +lon_0=12 +k=1 +x_0=4500000 +ellps=bessel"};
  for (const std::string& shift : shifts) {
    for (const std::string& system : systems) {
      const std::string arguments = "-f %.10f " + kWgs84 + " +to " + system + " " + shift;
      const Outcome expected = run("cs2cs", arguments, heights_input, "heights_cs2cs");
      const Outcome actual = run(QVNCONV, arguments, heights_input, "heights");
      ASSERT_EQ(actual.status, 0) << actual.err;
      std::istringstream theirs(expected.out), ours(actual.out), given(heights_input);
      const bool geographic = system.find("latlong") != std::string::npos;
      for (std::string their_line, our_line, input_line;
           std::getline(theirs, their_line) && std::getline(ours, our_line) && std::getline(given, input_line);) {
        double x1, y1, x2, y2, lon, lat;
        std::string z1, z2, height;
        std::istringstream(their_line) >> x1 >> y1 >> z1;
        std::istringstream(our_line) >> x2 >> y2 >> z2;
        std::istringstream(input_line) >> lon >> lat >> height;
        // Degrees as metres on the ground.
        const double east = geographic ? 111320 * std::cos(lat * M_PI / 180) : 1, north = geographic ? 110950 : 1;
        EXPECT_LT(std::hypot((x1 - x2) * east, (y1 - y2) * north), 1e-3) << arguments << "\n" << our_line;
        EXPECT_EQ(std::stod(z2), std::stod(height)) << our_line;
        EXPECT_EQ(z1, z2);
      }
    }
  }
}

// What the module reads and does not apply is said: a lon_0 on a geographic or
// geocentric system (cs2cs measures longitudes from it, the module does not), and a
// datum's own entry that the definition's replaces, named as the datum's, not as an
// entry of the user's that goes unused.
TEST(Qvnconv, WhatTheModuleReadsButDoesNotApplyIsSaid) {
  const struct {
    std::string destination, warning;
  } cases[] = {
      {"+proj=longlat +datum=WGS84 +lon_0=5",
       "has +lon_0=5, which qvncart does not apply to a geographic system; cs2cs measures longitudes from that meridian"},
      {"+proj=geocent +datum=WGS84 +lon_0=5",
       "has +lon_0=5, which qvncart does not apply to a geocentric system; cs2cs measures longitudes from that meridian"},
      {"+proj=latlong +datum=WGS84 +towgs84=1,2,3",
       "takes its +towgs84=1,2,3 in place of +datum=WGS84's +towgs84=0,0,0 (cs2cs may keep the datum's)"},
      {"+proj=latlong +datum=potsdam +ellps=GRS80",
       "takes its +ellps=GRS80 in place of +datum=potsdam's +ellps=bessel (cs2cs may keep the datum's)"},
  };
  for (const auto& c : cases) {
    const Outcome ours = run(QVNCONV, "--no-compare " + kWgs84 + " +to " + c.destination, "10 52\n", "not_applied");
    EXPECT_EQ(ours.status, 0) << c.destination;
    EXPECT_EQ(ours.err, "qvnconv: warning: the destination definition \"" + c.destination + "\" " + c.warning + "\n");
  }
  // The same entry as the datum's says nothing new.
  const Outcome same = run(QVNCONV, kWgs84 + " +to " + kWgs84 + " +ellps=WGS84 +lon_0=0", "10 52\n", "same_entry");
  EXPECT_EQ(same.err, "");
  // A shift on one side only: the module shifts neither side.
  const std::string bessel = "+proj=latlong +ellps=bessel";
  const Outcome one_side = run(QVNCONV, bessel + " +to " + kGaussKrueger3 + " " + kPotsdam, "10 52\n", "one_side");
  EXPECT_EQ(one_side.status, 0);
  EXPECT_EQ(one_side.err, "qvnconv: warning: the source definition \"" + bessel +
                              "\" names no datum (no +towgs84, +datum or +nadgrids), so qvncart shifts neither side "
                              "and leaves out the destination definition's +towgs84; cs2cs may take the source as "
                              "WGS84\n");
}

// A height that cs2cs would read only in part is refused as a malformed x or y is: the
// line is reported and passed through, and the run fails.
TEST(Qvnconv, HeightsThatAreNoNumbersAreRefused) {
  const Outcome ours = run(QVNCONV, kWgs84 + " +to +proj=geocent +datum=WGS84",
                           "10 52 100\n10 52 100m tail\n10 52 1,5\n10 52 Berlin\n", "bad_heights");
  EXPECT_EQ(ours.status, 1);
  EXPECT_EQ(ours.out,
            "3875240.21\t683309.41 5002882.15\n10 52 100m tail\n10 52 1,5\n3875179.58\t683298.71 5002803.35 Berlin\n");
  const std::string in = file_base("bad_heights") + ".in";
  EXPECT_EQ(ours.err, "qvnconv: " + in + ":2: the height \"100m\" is no number (cs2cs would read only its start)\n"
                      "qvnconv: " + in + ":3: the height \"1,5\" is no number (cs2cs would read only its start)\n");
}

// What converts nothing fails as a conversion does when its output cannot be written.
TEST(Qvnconv, AnswersWithoutConversionFailWhenTheyCannotBeWritten) {
  for (const char* option : {"-lp", "-lP", "-l", "-l=utm", "-h", "--version"}) {
    const std::string base = file_base("full");
    const int status = std::system((QVNCONV + " " + option + " >/dev/full 2>" + base + ".err").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << option << " " << status;
    std::string err = read_file(base + ".err");
    std::erase(err, '\r');
    // The reason is the C library's: msvcrt's under wine says "Input/output error".
    EXPECT_EQ(err.rfind("qvnconv: cannot write the output: ", 0), 0u) << option << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << option << ": " << err;
    std::remove((base + ".err").c_str());
  }
}

// A vertical grid and a vertical CRS are left out and said; --strict refuses them. A
// +over destination after a source whose longitudes cs2cs brings into range is said.
TEST(Qvnconv, VerticalPartsAndOverAreSaid) {
  const std::string geoid = kWgs84 + " +geoidgrids=egm96_15.gtx";
  const Outcome grid = run(QVNCONV, "--no-compare " + kWgs84 + " +to " + geoid, "10 52\n", "geoid");
  EXPECT_EQ(grid.status, 0);
  EXPECT_EQ(grid.err, "qvnconv: warning: the destination definition \"" + geoid +
                          "\" has +geoidgrids=egm96_15.gtx; qvncart applies no vertical grid, so the heights pass "
                          "that step unshifted\n");
  const Outcome strict = run(QVNCONV, "--strict " + kWgs84 + " +to " + geoid, "10 52\n", "geoid_strict");
  EXPECT_EQ(strict.status, 2);
  EXPECT_EQ(strict.out, "");
  const Outcome compound = run(QVNCONV_WITH_DATABASE, "--strict EPSG:4979 EPSG:4326+5773", "52 10\n", "compound");
  EXPECT_EQ(compound.status, 2);
  EXPECT_EQ(compound.err, "qvnconv: error: the destination CRS \"EPSG:4326+5773\" has the vertical CRS \"EGM96 "
                          "height\", which qvncart does not convert: the heights pass as they were given\n");
  const std::string source = kWgs84 + " +pm=10", destination = "+proj=eqc +datum=WGS84 +over";
  const Outcome over = run(QVNCONV, "--no-compare " + source + " +to " + destination, "10 52\n", "over");
  EXPECT_EQ(over.err, "qvnconv: warning: the destination definition \"" + destination +
                          "\" has +over, and cs2cs brings the longitudes of the source definition \"" + source +
                          "\" (with its +pm, +lon_0, +b or +R_ radius) into -180 to 180 degrees before projecting "
                          "them; qvncart projects them as they are, so the answers may lie a whole turn apart\n");
}

// An answer that differs from cs2cs's is said once, after the output: how far, one point
// and why, from what PROJ reports of the operation that cs2cs takes for it. Each case
// holds the words that its reason must have.
TEST(Qvnconv, AnswersUnlikeCs2csAreSaidWithTheirReason) {
  const struct {
    const char* name;
    std::string arguments, input;
    std::vector<std::string> said;
  } cases[] = {
      // cs2cs takes the transformation of the point's area, qvnconv one fixed shift.
      {"area_operation", "EPSG:4326 EPSG:24048", "12.23 103.82\n",
       {"1 of 1 points checked differ from cs2cs's answer by more than 1 mm, by up to 187.",
        "12.23 103.82 0.000 becomes ", "\"axis order change (2D) + Inverse of Indian 1975 to WGS 84 (4) + UTM zone 48N\"",
        "accuracy 3 m", "for \"Thailand - onshore.\"", "PROJ's steps: +proj=pipeline",
        "qvncart converts EPSG:24048 as \"+proj=utm +zone=48 +ellps=evrst30 +towgs84=210,814,289"}},
      // A named datum outside its area: cs2cs shifts nothing.
      {"datum_outside_its_area", "-f %.6f " + kWgs84 + " +to +proj=latlong +datum=potsdam", "-2 53\n",
       {"by up to 167.", "-2 53 0.000 becomes -2.00065291 53.0014505 0.000 here and -2 53 0.000 in cs2cs",
        "a ballpark one that shifts no datum"}},
      // cs2cs shifts the height through the datums for a definition it cannot write as WKT.
      {"height", "-f %.6f +proj=latlong +ellps=intl +towgs84=1,2,3 +to +proj=merc +datum=WGS84 +over", "10 52 0\n",
       {"only the heights differ: qvnconv writes the height as it was given, cs2cs writes it shifted through the "
        "datums"}},
      // A longitude that cs2cs brings into range before the projection, and qvnconv does not.
      {"turn", "-f %.3f " + kWgs84 + " +pm=10 +to +proj=eqc +datum=WGS84 +over", "175 10\n",
       {"by up to 40075.0 km: 175 10 0.000 becomes 20594105.797 1113194.908 0.000 here and -19480910.889 "
        "1113194.908 0.000 in cs2cs"}},
      // cs2cs refuses what qvnconv converts.
      {"refused", "--lenient " + kWgs84 + " +to +proj=merc +lon_0=1O +ellps=WGS84", "10 52\n",
       {"no answer of cs2cs's to check the points with: PROJ refuses the destination \"+proj=merc +lon_0=1O "
        "+ellps=WGS84 +type=crs\""}},
  };
  for (const auto& c : cases) {
    const Outcome ours = run(QVNCONV_WITH_DATABASE, c.arguments, c.input, c.name);
    EXPECT_EQ(ours.status, 0) << c.name << ": " << ours.err;
    for (const std::string& words : c.said) EXPECT_NE(ours.err.find(words), std::string::npos) << words << "\n" << ours.err;
    EXPECT_NE(ours.err.find("qvnconv: warning: "), std::string::npos) << ours.err;
    // --strict makes the difference an error; --no-compare checks nothing.
    const Outcome strict = run(QVNCONV_WITH_DATABASE, "--strict " + c.arguments, c.input, std::string(c.name) + "_strict");
    EXPECT_EQ(strict.status, 1) << c.name << ": " << strict.err;
    EXPECT_EQ(strict.out, ours.out);
    EXPECT_NE(strict.err.find("qvnconv: error: "), std::string::npos) << strict.err;
    const Outcome unchecked = run(QVNCONV_WITH_DATABASE, "--no-compare " + c.arguments, c.input, std::string(c.name) + "_off");
    EXPECT_EQ(unchecked.err.find("cs2cs's answer"), std::string::npos) << unchecked.err;
  }
  // The sample is the first thousand points converted and then one in a thousand: a
  // difference in point 4501 alone is seen by --compare only (with one conversion, the
  // two halves of the input take turns at it, in either order, so that point is the
  // 1501st or the 4501st converted). The same answers with and without it.
  std::string input;
  for (int i = 0; i < 6000; ++i) input += i == 4500 ? "175 10\n" : "10 52\n";
  const std::string over = "--threads 1 -f %.3f " + kWgs84 + " +pm=10 +to +proj=eqc +datum=WGS84 +over";
  const Outcome sampled = run(QVNCONV_WITH_DATABASE, over, input, "sampled");
  const Outcome every = run(QVNCONV_WITH_DATABASE, "--compare " + over, input, "every");
  EXPECT_EQ(sampled.err.find("points checked"), std::string::npos) << sampled.err;
  EXPECT_NE(every.err.find("1 of 6000 points checked differ from cs2cs's answer"), std::string::npos) << every.err;
  EXPECT_TRUE(sampled.out == every.out);
}

// The check's process of a qvnconv run: its child that runs with the checker's argument.
pid_t checker_process_of(pid_t parent) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state;
    pid_t parent_pid = 0;
    if (!(stat >> pid >> name >> state >> parent_pid) || parent_pid != parent) continue;
    if (read_file((entry.path() / "cmdline").string()).find("--checker-process") != std::string::npos)
      return static_cast<pid_t>(std::stol(pid));
  }
  return -1;
}

// On Linux the check runs in a process of its own. When it ends before giving its
// verdict, the run says so and goes on: the points written after it ended, which go to
// a closed socket, must not end qvnconv by SIGPIPE.
TEST(Qvnconv, ACheckThatEndsBeforeItsVerdictIsSaid) {
  if (kQvnconvCommand != nullptr) GTEST_SKIP() << "the check is a process of its own on Linux only";
  int to_program[2];
  ASSERT_EQ(pipe(to_program), 0);
  const std::string err_file = file_base("killed_check_err");
  const std::string command = QVNCONV + " " + kWgs84 + " +to " + kUtm32 + " >/dev/null 2>" + err_file;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(to_program[0], 0);
    for (int fd : to_program) close(fd);
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_program[0]);
  std::string lines;
  for (int i = 0; i < 1500; ++i) lines += "10 52\n";
  ASSERT_EQ(write(to_program[1], lines.data(), lines.size()), ssize_t(lines.size()));
  pid_t checker = -1;
  for (int wait = 0; wait < 1000 && (checker = checker_process_of(child)) < 0; ++wait) usleep(10000);
  ASSERT_GT(checker, 0) << "no check's process under " << child;
  ASSERT_EQ(kill(checker, SIGKILL), 0);
  ASSERT_EQ(write(to_program[1], lines.data(), lines.size()), ssize_t(lines.size()));
  close(to_program[1]);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string err = read_file(err_file);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << err;
  EXPECT_EQ(err,
            "qvnconv: warning: no answer of cs2cs's to check the points with: its process ended by the signal "
            "Killed before its verdict\n");
}

// A value that the module reads only in part (a decimal comma, a letter O for a zero)
// would convert without a word to an answer far from cs2cs's: qvnconv refuses the
// definition, as cs2cs does, naming the value and what was read of it; --lenient
// converts with what was read and says so. The same for a towgs84 of other than 3 or
// 7 values.
TEST(Qvnconv, ValuesNotReadWholeAreRefusedAsCs2csRefusesThem) {
  const std::string lambert = "+proj=lcc +lat_1=49 +lat_2=44 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80";
  const struct {
    std::string definition, reading;
  } cases[] = {
      {lambert + " +lat_0=46,5", "+lat_0=46,5 is read only as \"46\", 46 degrees"},
      {"+proj=merc +lon_0=abc +ellps=WGS84", "+lon_0=abc is read as nothing, so as 0 degrees"},
      {"+proj=merc +lon_0=1O +ellps=WGS84", "+lon_0=1O is read only as \"1\", 1 degree"},
      {"+proj=merc +lat_ts=7O +ellps=WGS84", "+lat_ts=7O is read only as \"7\", 7 degrees"},
      {"+proj=tmerc +x_0=500000,5 +ellps=WGS84", "+x_0=500000,5 is read only as \"500000\""},
      {"+proj=utm +zone=32abc +ellps=WGS84", "+zone=32abc is read only as \"32\", 32"},
      {"+proj=utm +zone=32.5 +ellps=WGS84", "+zone=32.5 is read only as \"32\", 32"},
      {"+proj=latlong +ellps=intl +towgs84=1,2,3x", "+towgs84=1,2,3x is taken as 1,2,3 (\"3x\" is read only as \"3\")"},
      {"+proj=latlong +ellps=intl +towgs84=1,2", "+towgs84=1,2 is taken as 1,2,0 (it holds 2 values, not 3 or 7)"},
      {"+proj=latlong +ellps=intl +towgs84=1,2,3,4",
       "+towgs84=1,2,3,4 is taken as 1,2,3,4,0,0,0 (it holds 4 values, not 3 or 7)"},
  };
  for (const auto& c : cases) {
    const std::string arguments = "-f %.3f " + kWgs84 + " +to " + c.definition;
    const Outcome theirs = run("cs2cs", arguments, "10 52\n", "partly_read_cs2cs");
    EXPECT_NE(theirs.status, 0) << c.definition;
    const Outcome ours = run(QVNCONV, arguments, "10 52\n", "partly_read");
    EXPECT_EQ(ours.status, 2) << c.definition;
    EXPECT_EQ(ours.out, "");
    EXPECT_EQ(ours.err, "qvnconv: destination definition \"" + c.definition + "\" refused: " + c.reading +
                            "; --lenient converts with that\n");
  }
  // The issue's own example: 55 km off when lat_0 is taken as 46.
  const Outcome lenient = run(QVNCONV, "--no-compare --lenient -f %.3f " + kWgs84 + " +to " + cases[0].definition, "10 52\n",
                              "lenient");
  EXPECT_EQ(lenient.status, 0);
  EXPECT_EQ(lenient.out, "1181938.178\t7288954.367 0.000\n");
  EXPECT_EQ(lenient.err, "qvnconv: warning: the destination definition \"" + cases[0].definition +
                             "\" has values not read whole: " + cases[0].reading + "\n");
}

// A failed write ends the run with a message and status 1: a full device, and a pipe
// closed by its reader while SIGPIPE is ignored (the program then sees EPIPE). With
// two threads a round ends inside a line, so a cut line is pending when the write fails:
// it must not be converted and reported as a line of its own.
TEST(Qvnconv, OutputErrorsAreErrors) {
  std::string input;
  for (int i = 0; i < 200000; ++i) input += "10 52\n";
  const std::string base = file_base("output_errors");
  std::ofstream(base + ".in") << input;
  const struct {
    const char* name;
    std::string command;
  } cases[] = {
      {"full", QVNCONV + " --threads 2 " + kWgs84 + " +to " + kUtm32 + " " + base + ".in >/dev/full 2>" + base + ".err"},
      {"closed pipe", "trap '' PIPE; set -o pipefail; " + QVNCONV + " --threads 2 " + kWgs84 + " +to " + kUtm32 + " " + base +
                          ".in 2>" + base + ".err | head -n 1 >/dev/null"},
  };
  for (const auto& c : cases) {
    std::ofstream(base + ".sh") << c.command << "\n";
    const int status = std::system(("bash " + base + ".sh").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.name << " " << status;
    std::string err = read_file(base + ".err");
    std::erase(err, '\r');
    EXPECT_EQ(err.rfind("qvnconv: cannot write the output: ", 0), 0u) << c.name << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
  }
  for (const char* suffix : {".in", ".err", ".sh"}) std::remove((base + suffix).c_str());
}

// A line written into a pipe gets its answer before the next line is written, as a
// script that drives the program line by line needs; the program still waits for
// more input. Each answer must come within ten seconds (wine's first start included).
TEST(Qvnconv, AnswersEachLineOfAPipeAtOnce) {
  int to_program[2], from_program[2];
  ASSERT_EQ(pipe(to_program), 0);
  ASSERT_EQ(pipe(from_program), 0);
  const std::string command = QVNCONV + " " + kWgs84 + " +to " + kUtm32 + " 2>/dev/null";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(to_program[0], 0);
    dup2(from_program[1], 1);
    for (int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) close(fd);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_program[0]);
  close(from_program[1]);
  auto answer = [&](const std::string& line) {
    EXPECT_EQ(write(to_program[1], line.data(), line.size()), ssize_t(line.size()));
    std::string got;
    pollfd ready{from_program[0], POLLIN, 0};
    while (got.find('\n') == std::string::npos && poll(&ready, 1, 10000) == 1) {
      char buffer[256];
      const ssize_t n = read(from_program[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, size_t(n));
    }
    std::erase(got, '\r');
    return got;
  };
  EXPECT_EQ(answer("10 52\n"), "568649.70\t5761510.32 0.00\n");
  EXPECT_EQ(answer("12 50 tail\n"), "714984.24\t5542944.02 0.00 tail\n");
  close(to_program[1]);
  int status = 0;
  waitpid(child, &status, 0);
  close(from_program[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A listing's entries, each a line and the lines after it that start with a tab, by
// identifier.
std::map<std::string, std::string> listing_entries(const std::string& listing) {
  std::map<std::string, std::string> entries;
  std::istringstream lines(listing);
  std::string id;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '\t') id = line.substr(line.find_first_not_of(' '), line.find(" : ") - line.find_first_not_of(' '));
    entries[id] += line + "\n";
  }
  return entries;
}

// The projections as cs2cs lists them, each of the module's identifiers with PROJ's
// words: -lp by name, -lP with the whole description, -l=ID one of them; without the
// keys that the module does not read.
struct KeyNotRead {
  const char* id;
  const char* in_cs2cs;  // the text that cs2cs's entry holds and qvnconv's leaves out
};
constexpr KeyNotRead kKeysNotRead[] = {{"tmerc", "\tapprox\n"}, {"utm", " approx"}};

std::string without_keys_not_read(const std::string& id, std::string entry) {
  for (const KeyNotRead& k : kKeysNotRead) {
    if (id != k.id) continue;
    const size_t at = entry.find(k.in_cs2cs);
    EXPECT_NE(at, std::string::npos) << id << " in cs2cs's " << entry;
    if (at != std::string::npos) entry.erase(at, std::strlen(k.in_cs2cs));
  }
  return entry;
}

TEST(Qvnconv, ListsProjectionsAsCs2csDoes) {
  for (const char* option : {"-lp", "-lP"}) {
    const auto theirs = listing_entries(run("cs2cs", option, "", "list_cs2cs").out);
    const Outcome ours = run(QVNCONV, option, "", "list");
    EXPECT_EQ(ours.status, 0);
    const auto entries = listing_entries(ours.out);
    EXPECT_EQ(entries.size(), size_t(qvn::listed_rows(qvn::NamedTable::kProjections)));
    for (const auto& [id, entry] : entries) {
      ASSERT_EQ(theirs.count(id), 1u) << id;
      EXPECT_EQ(entry, std::string(option) == "-lP" ? without_keys_not_read(id, theirs.at(id)) : theirs.at(id)) << option;
    }
  }
  for (const char* id : {"utm", "latlong", "ob_tran"}) {
    const std::string option = std::string("-l=") + id;
    EXPECT_EQ(run(QVNCONV, option, "", "list_one").out,
              without_keys_not_read(id, run("cs2cs", option, "", "list_one_cs2cs").out)) << id;
  }
  const Outcome unknown = run(QVNCONV, "-l=adams_hemi", "", "list_unknown");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "qvnconv: qvncart has no projection adams_hemi (qvnconv -lp lists those it has)\n");
}

// What the module knows, from its own tables: every projection identifier with PROJ's
// description, the datums with the definitions the host holds for them, and the rest;
// --version from the module's version record; -v the definitions as the module holds
// them.
TEST(Qvnconv, ListsVersionAndHeldDefinitions) {
  const Outcome projections = run(QVNCONV, "-lp", "", "lp");
  EXPECT_EQ(projections.status, 0);
  EXPECT_EQ(std::count(projections.out.begin(), projections.out.end(), '\n'),
            qvn::listed_rows(qvn::NamedTable::kProjections));
  EXPECT_NE(projections.out.find("\nutm : Universal Transverse Mercator (UTM)\n"), std::string::npos);
  const Outcome datums = run(QVNCONV, "-ld", "", "ld");
  EXPECT_NE(datums.out.find("     potsdam bessel       towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7\n"),
            std::string::npos) << datums.out;
  const Outcome all = run(QVNCONV, "-l", "", "l");
  for (const char* heading : {"# Projections (-lp)", "# Ellipsoids (-le)", "# Units (-lu)", "# Datums (-ld)",
                              "# Prime meridians (-lm)"})
    EXPECT_NE(all.out.find(heading), std::string::npos) << heading;
  EXPECT_NE(all.out.find("\n       paris 2d20'14.025\"E\n"), std::string::npos);
  EXPECT_NE(all.out.find("\n       us-ft 0.304800609601219    U.S. Surveyor's Foot\n"), std::string::npos);

  const Outcome version = run(QVNCONV, "--version", "", "version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind(std::string("qvnconv ") + QVN_PROJECT_VERSION + "\nqvncart module release " +
                                  QVN_PROJECT_VERSION + "R ", 0),
            0u)
      << version.out;

  const Outcome held = run(QVNCONV, "-v " + kWgs84 + " +to " + kUtm32 + " +axis=neu", "10 52\n", "held");
  EXPECT_EQ(held.out,
            "# ---- From Coordinate System ----\n#  +proj=latlong\n#  +datum=WGS84\n#  +ellps=WGS84\n"
            "#  +towgs84=0,0,0\n# ---- To Coordinate System ----\n#  +proj=utm\n#  +zone=32\n#  +datum=WGS84\n"
            "#  +axis=neu  # unused\n#  +ellps=WGS84\n#  +towgs84=0,0,0\n568649.70\t5761510.32 0.00\n");
}

}  // namespace
