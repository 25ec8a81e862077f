// The create service through our host and the real module: every refusal with its
// error variable and message, the fields of accepted objects, and host memory given
// back on every way out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/create_expectations.hpp"
#include "definitions/coord_system.hpp"
#include "support/definition_session.hpp"

namespace {

using qvn::CoordSystem;
using qvntest::Created;
using qvntest::DefinitionSession;
using qvntest::expect_refused;

// Feeds definition texts to the create service and checks the object, the error variable, the
// reported messages and the number of live host blocks afterwards. Two tables carry most of the
// cases, one of refused definitions and one of accepted ones with their expected fields. The
// remaining tests cover the entry limit, the parameter list, datum shifts, flags and refused
// allocations. Objects that a test accepts must be released through the session before the live
// blocks are expected to be zero.
constexpr double kDeg = 0.0174532925199433;  // the readers' degree factor

// In the rows that report something, the message number is the error code plus 90: code 5 goes
// with message 95 and code 50 with 140. A row with 0 and 0 is still a refusal, only one without a
// code or a report.
struct Refusal {
  const char* definition;
  int32_t error;    // the caller's variable afterwards
  int32_t message;  // the one report, 0 for none
};

// Every code of the create service, and the projections' refusals built here.
const Refusal kRefusals[] = {
    {"", 1, 91},
    {"proj=utm", 1, 91},
    {"+ proj=utm", 4, 94},
    {"+init=x", 2, 92},
    {"+proj=utm +init=x", 2, 92},
    {"+zone=32", 4, 94},
    {"+proj=utm+zone=32", 5, 95},
    {"+proj=UTM", 5, 95},
    {"+proj=ut", 5, 95},
    {"+proj=", 5, 95},
    {"+proj=foo", 5, 95},
    {"+proj=latlong\r", 5, 95},  // a carriage return belongs to the entry
    {"+proj=latlong +a=1 +es=1", 6, 96},
    {"+proj=latlong +units=furlong", 7, 97},
    {"+proj=latlong +units=M", 7, 97},
    {"+proj=latlong +over=yes", 8, 98},
    {"+proj=latlong +ellps=WGS84 +geoc=yes", 8, 98},
    {"+proj=latlong +ellps=WGS84 +R_A=maybe", 8, 98},
    {"+proj=latlong +datum=foo", 9, 99},
    {"+proj=latlong +ellps=x", 9, 99},
    {"+proj=latlong +ellps=wgs84", 9, 99},
    {"+proj=latlong +a=1 +rf=0", 10, 100},
    {"+proj=latlong +R=0", 13, 103},
    {"+proj=latlong +R=-1", 13, 103},
    {"+proj=latlong +lat_0=10d20d", 16, 106},
    {"+proj=latlong +R_lat_a=10d1.5r +ellps=WGS84", 16, 106},
    {"+proj=latlong +k_0=0", 31, 121},
    {"+proj=latlong +k=-2", 31, 121},
    {"+proj=latlong +pm=.0", 46, 136},
    {"+proj=latlong +pm=-0", 46, 136},
    {"+proj=latlong +pm=7x", 46, 136},
    {"+proj=latlong +pm=Paris", 46, 136},
    {"+proj=latlong +x_0=abc", 50, 140},
    {"+proj=latlong +a=abc", 50, 140},
    {"+proj=latlong +R=abc", 50, 140},
    {"+proj=latlong +ellps=intl +b=abc", 50, 140},
    // Of two faults in one step's values, the later one is told.
    {"+proj=latlong +a=abc +R_A=maybe", 8, 98},
    {"+proj=latlong +a=abc +R_lat_a=10d20d", 16, 106},
    // A unit length that is no positive number, whatever the projection.
    {"+proj=latlong +to_meter=abc", 50, 140},
    {"+proj=tmerc +ellps=WGS84 +to_meter", 50, 140},
    {"+proj=merc +ellps=WGS84 +to_meter=0", 50, 140},
    {"+proj=merc +ellps=WGS84 +to_meter=-0.3048", 50, 140},
    {"+proj=tmerc +ellps=WGS84 +to_meter=1/0", 50, 140},
    {"+proj=tmerc +ellps=WGS84 +to_meter=1/abc", 50, 140},
    {"+proj=tmerc +ellps=WGS84 +to_meter=1e-400", 50, 140},
    {"+proj=tmerc +ellps=WGS84 +to_meter=1e-310", 50, 140},
    {"+proj=tmerc +ellps=WGS84 +to_meter=1e400", 50, 140},
    // Projection setups.
    {"+proj=aea +lat_1=10 +lat_2=-10", 21, 111},
    {"+proj=lcc +lat_1=30 +lat_2=-30 +ellps=WGS84", 21, 111},
    {"+proj=lcc +ellps=WGS84", 21, 111},
    {"+proj=lcc +lat_1=-20 +ellps=WGS84 +lat_2=20", 21, 111},
    {"+proj=merc +lat_ts=90 +ellps=WGS84", 24, 114},
    {"+proj=merc +lat_ts=-95 +R=1", 24, 114},
    {"+proj=chamb +R=6370997", 25, 115},
    {"+proj=chamb +lat_1=10 +lon_1=10 +lat_2=10 +lon_2=10 +lat_3=20 +R=1", 25, 115},
    {"+proj=ob_tran +o_lat_p=10 +R=1", 26, 116},
    {"+proj=ob_tran +o_proj=foo +o_lat_p=10 +R=1", 37, 127},
    {"+proj=ob_tran +o_proj=merc +o_alpha=10 +o_lat_c=90 +R=1", 32, 122},
    {"+proj=ob_tran +o_proj=merc +o_lat_1=10 +o_lat_2=10 +o_lon_2=5 +R=1", 33, 123},
    {"+proj=ob_tran +o_proj=merc +o_lat_1=0 +o_lat_2=10 +R=1", 33, 123},
    {"+proj=ob_tran +o_proj=merc +o_lat_1=10 +o_lat_2=-90 +R=1", 33, 123},
    {"+proj=utm +R=6370997", 34, 124},
    {"+proj=utm +zone=61 +ellps=WGS84", 35, 125},
    {"+proj=utm +zone=0 +ellps=WGS84", 35, 125},
    {"+proj=utm +zone=abc +ellps=WGS84", 35, 125},
    {"+proj=lcca +ellps=WGS84", 50, 140},
    {"+proj=lcca +lat_0=0 +ellps=WGS84", 51, 141},
    // A projected definition without a figure would put every point on the origin.
    {"+proj=merc", 13, 103},
    {"+proj=robin +lon_0=10", 13, 103},
    {"+proj=ob_tran +o_proj=merc +o_lat_p=10", 13, 103},
    // Refusals without a code of their own end quietly.
    {"+proj=ob_tran +o_proj=utm +zone=61 +ellps=WGS84 +o_lat_p=10", 0, 0},
    {"+proj=ob_tran +o_proj=ob_tran +o_lat_p=10 +R=1", 0, 0},
    {"+proj=ob_tran +o_proj=geocent +o_lat_p=10 +R=1", 0, 0},
};

// One session serves all the rows, so the module has to stay usable after each refusal.
TEST(CreateService, RefusesWithTheCodeAndGivesEverythingBack) {
  DefinitionSession session;
  for (const Refusal& r : kRefusals) expect_refused(session, r.definition, r.error, r.message);
}

// A null text must end like the empty text in the table, with code 1 and message 91.
TEST(CreateService, NullTextHasNoEntry) {
  DefinitionSession session;
  expect_refused(session, nullptr, 1, 91);
}

TEST(CreateService, WithoutAnErrorVariableNothingHappens) {
  DefinitionSession session;
  session.host.clear_calls();
  // Calls the module directly to pass a null error variable. The same text with a variable is
  // refused with code 5 and message 95; here there is neither a report nor an allocation.
  EXPECT_EQ(session.module->create("+proj=foo", nullptr), nullptr);
  EXPECT_TRUE(session.host.calls().empty());
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

// The caller's own value fails any definition whose list could be built.
TEST(CreateService, CallersNonZeroVariableFailsTheCall) {
  DefinitionSession session;
  for (const int32_t value : {5, 7}) {
    const Created c = session.create("+proj=latlong +ellps=WGS84", value);
    EXPECT_EQ(c.cs, nullptr);
    EXPECT_EQ(c.error, value);
    EXPECT_EQ(c.messages, std::vector<int64_t>{90 + value});
    EXPECT_EQ(session.host.live_blocks(), 0u);
  }
  // Before the list exists the ordinary codes come first.
  EXPECT_EQ(session.create("", 5).error, 1);
}

// Builds a definition of exactly n entries for n of 1 or more. The proj entry counts as the first,
// so the loop adds n - 1: entries(3) is "+proj=latlong +x_1=1 +x_2=1". The numbered keys keep the
// entries distinct.
std::string entries(int n) {
  std::string text = "+proj=latlong";
  for (int i = 1; i < n; ++i) text += " +x_" + std::to_string(i) + "=1";
  return text;
}

// Tests both sides of the limit: 199 entries give an object, while 200 end with -44. That negative
// code comes without a message, unlike the positive codes in the refusal table.
TEST(CreateService, AtMost199Entries) {
  DefinitionSession session;
  const Created ok = session.create(entries(199).c_str());
  ASSERT_NE(ok.cs, nullptr);
  EXPECT_EQ(ok.error, 0);
  session.release(ok.cs);

  const Created refused = session.create(entries(200).c_str());
  EXPECT_EQ(refused.cs, nullptr);
  EXPECT_EQ(refused.error, -44);
  EXPECT_TRUE(refused.messages.empty());
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

// Field expectations of one accepted definition; NAN means "not checked".
struct Accepted {
  const char* definition;
  double a = NAN, es = NAN;
  // Here -1 means "not checked", since 0 is a real expectation, as in the first row. Members left
  // out at the end of a row keep these defaults and are skipped.
  int32_t datum_type = -1;
  double k_0 = NAN, to_meter = NAN, prime_meridian = NAN;
};

// The expected es follows from whichever shape key applies: e=0.1 gives 0.01, f=0.5 gives 0.5 * (2
// - 0.5) = 0.75, rf is taken as f = 1/rf, and b gives 1 - b*b / (a*a). Several rows name two
// competing keys to pin down which one wins: es over rf, k_0 over k, to_meter over units, and R
// over ellps.
const Accepted kAccepted[] = {
    {"+proj=latlong", 0, 0, 0, 1, 1, 0},
    {"+proj=latlong +ellps=sphere", 6370997, 0},
    {"+proj=latlong +ellps=GRS80", 6378137, 0.0066943800229008},
    {"+proj=latlong +ellps=clrk66", 6378206.4, 1 - (6356583.8 * 6356583.8) / (6378206.4 * 6378206.4)},
    {"+proj=latlong +ellps=intl +rf=300", 6378388, 1.0 / 300 * (2 - 1.0 / 300)},
    {"+proj=latlong +a=7 +e=0.1", 7, 0.01},
    {"+proj=latlong +a=7 +f=0.5", 7, 0.75},
    {"+proj=latlong +a=7 +es=0.2 +rf=2", 7, 0.2},
    {"+proj=latlong +R=5 +ellps=WGS84", 5, 0},
    // The definition's own shape wins over the row's, whichever keys the two use.
    {"+proj=latlong +ellps=intl +b=6356000", 6378388, 1 - (6356000.0 * 6356000.0) / (6378388.0 * 6378388.0)},
    {"+proj=latlong +ellps=intl +f=0.01", 6378388, 0.01 * (2 - 0.01)},
    {"+proj=latlong +ellps=clrk66 +rf=300", 6378206.4, 1.0 / 300 * (2 - 1.0 / 300)},
    {"+proj=latlong +ellps=sphere +f=0.01", 6370997, 0.01 * (2 - 0.01)},
    {"+proj=latlong +datum=NAD83 +b=6356000", 6378137, 1 - (6356000.0 * 6356000.0) / (6378137.0 * 6378137.0), 1},
    // Datums: the datum's own entries come after the definition's.
    {"+proj=latlong +datum=WGS84", 6378137, 0.0066943799901413165, 4},
    {"+proj=latlong +datum=carthage", 6378249.145, NAN, 1},
    {"+proj=latlong +datum=NAD27 +ellps=GRS80", 6378137, 0.0066943800229008, 3},
    {"+proj=latlong +datum=potsdam", 6377397.155, NAN, 2},
    {"+proj=latlong +ellps=WGS84 +towgs84=0,0,0", NAN, NAN, 4},
    {"+proj=latlong +ellps=GRS80 +towgs84=0,0,0,0,0,0,0", NAN, NAN, 4},
    {"+proj=latlong +ellps=WGS84 +towgs84=", NAN, NAN, 4},
    {"+proj=latlong +ellps=WGS84 +towgs84=0,0,1", NAN, NAN, 1},
    {"+proj=latlong +ellps=intl +towgs84=0,0,0", NAN, NAN, 1},
    {"+proj=latlong +nadgrids=x +towgs84=1,2,3", NAN, NAN, 3},
    // Scale, units, prime meridian.
    {"+proj=latlong +k=0.9996 +k_0=1", NAN, NAN, -1, 1},
    {"+proj=latlong +k=0.9996", NAN, NAN, -1, 0.9996},
    {"+proj=latlong +units=us-ft +to_meter=2", NAN, NAN, -1, NAN, 0.304800609601219},
    {"+proj=latlong +units=us-in", NAN, NAN, -1, NAN, 1 / 39.37},
    {"+proj=latlong +units=dm", NAN, NAN, -1, NAN, 0.1},
    {"+proj=latlong +units=km", NAN, NAN, -1, NAN, 1000},
    {"+proj=latlong +to_meter=1/3", NAN, NAN, -1, NAN, 1.0 / 3},
    {"+proj=latlong +to_meter=0.3048,9", NAN, NAN, -1, NAN, 0.3048},
    {"+proj=latlong +pm=greenwich", NAN, NAN, -1, NAN, NAN, 0},
    {"+proj=latlong +pm=0", NAN, NAN, -1, NAN, NAN, 0},
    {"+proj=latlong +pm=2d20", NAN, NAN, -1, NAN, NAN, 0.04072434921320103},
    {"+proj=latlong +pm=paris", NAN, NAN, -1, NAN, NAN, (2 + 20 / 60.0 + 14.025 / 3600) * kDeg},
    {"+proj=latlong +pm=lisbon", NAN, NAN, -1, NAN, NAN, -(9 + 7 / 60.0 + 54.862 / 3600) * kDeg},
    {"+proj=latlong +pm=ferro", NAN, NAN, -1, NAN, NAN, -(17 + 40 / 60.0) * kDeg},
    {"++proj=latlong\t+ellps=GRS80\n+k=2", 6378137, NAN, -1, 2},
    // A boolean fault of no_defs is overwritten by the datum step.
    {"+proj=latlong +no_defs=yes", 0, 0},
};

// The tolerance is relative for values above 1 and absolute below: about 6.4e-7 for an axis of
// 6378137, but 1e-13 for an es of 0.0067. The NaN test must come first, because a comparison with
// NaN would fail instead of being skipped.
void expect_near_relative(double actual, double expected, const char* what) {
  if (std::isnan(expected)) return;
  EXPECT_NEAR(actual, expected, 1e-13 * std::fmax(1, std::fabs(expected))) << what;
}

TEST(CreateService, FillsTheCommonFields) {
  DefinitionSession session;
  for (const Accepted& a : kAccepted) {
    SCOPED_TRACE(a.definition);
    const Created c = session.create(a.definition);
    ASSERT_NE(c.cs, nullptr);
    EXPECT_EQ(c.error, 0);
    EXPECT_TRUE(c.messages.empty());
    const CoordSystem* cs = c.cs;
    // Compares the figure as defined, not a and es: the geographic setup replaces es with 0, so
    // the working fields would not show what the definition said.
    expect_near_relative(cs->a_defined, a.a, "a");
    expect_near_relative(cs->es_defined, a.es, "es");
    if (a.datum_type >= 0) EXPECT_EQ(cs->datum_type, a.datum_type);
    expect_near_relative(cs->k_0, a.k_0, "k_0");
    expect_near_relative(cs->to_meter, a.to_meter, "to_meter");
    // The inverse factor must match as well: units=km gives 1000 one way and 0.001 the other.
    if (!std::isnan(a.to_meter)) expect_near_relative(cs->from_meter, 1 / a.to_meter, "from_meter");
    expect_near_relative(cs->prime_meridian, a.prime_meridian, "pm");
    // Creating an object loads no grids, not even for the row with nadgrids=x, which only sets
    // datum type 3.
    EXPECT_EQ(cs->grid_count, 0);
    EXPECT_EQ(cs->grid_list, nullptr);
    session.release(c.cs);
  }
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

// Collects the entry texts in list order. They are copied into strings, so the result does not
// depend on the object's memory.
std::vector<std::string> entry_texts(const CoordSystem* cs) {
  std::vector<std::string> texts;
  for (const qvn::ParamEntry* e = cs->params; e != nullptr; e = e->next) texts.push_back(e->text);
  return texts;
}

TEST(CreateService, DatumEntriesStayInTheListAndEllipsoidEntriesDoNot) {
  DefinitionSession session;
  const Created c = session.create("+proj=latlong +datum=carthage");
  ASSERT_NE(c.cs, nullptr);
  // The definition's two entries come first, without their plus signs, followed by the two that
  // the datum added. The axis values behind clrk80 are absent: they were used for the figure but
  // not kept in the list.
  EXPECT_EQ(entry_texts(c.cs),
            (std::vector<std::string>{"proj=latlong", "datum=carthage", "ellps=clrk80",
                                      session.host.message(280)}));
  EXPECT_DOUBLE_EQ(c.cs->datum_params[0], -263.0);
  EXPECT_DOUBLE_EQ(c.cs->datum_params[2], 431.0);
  session.release(c.cs);
}

// Three values or fewer give type 1, with the missing ones left at 0. A nonzero value among the
// last four gives type 2, where rotations are converted from arc seconds to radians and the scale
// from parts per million to a factor: 1 becomes 1.000001 and 4 becomes 1.000004. In the third row
// the eighth value, 99, is ignored.
TEST(CreateService, DatumShiftValues) {
  DefinitionSession session;
  struct Case {
    const char* towgs84;
    int32_t type;
    double params[7];
  } cases[] = {
      {"1,2,3,0,0,0,1", 2, {1, 2, 3, 0, 0, 0, 1.000001}},
      {"1,2", 1, {1, 2, 0, 0, 0, 0, 0}},
      {"1,2,3,1,2,3,4,99", 2, {1, 2, 3, 4.84813681109536e-06, 2 * 4.84813681109536e-06,
                               3 * 4.84813681109536e-06, 1.000004}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.towgs84);
    const std::string def = std::string("+proj=latlong +ellps=WGS84 +towgs84=") + k.towgs84;
    const Created c = session.create(def.c_str());
    ASSERT_NE(c.cs, nullptr);
    EXPECT_EQ(c.cs->datum_type, k.type);
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(c.cs->datum_params[i], k.params[i]) << i;
    session.release(c.cs);
  }
}

// A key without a value counts as true, while F, f and false switch it off. The second half uses
// one definition to check which keys are angles and which are plain numbers.
TEST(CreateService, FlagsAndCommonKeys) {
  DefinitionSession session;
  struct Case {
    const char* definition;
    int32_t over, geoc;
  } cases[] = {
      {"+proj=latlong +over", 1, 0},
      {"+proj=latlong +over=F", 0, 0},
      {"+proj=latlong +over=false", 0, 0},
      {"+proj=latlong +R=6370997 +geoc=yes", 0, 0},  // never looked up on a sphere
      {"+proj=latlong +ellps=WGS84 +geoc", 0, 1},
      {"+proj=latlong +ellps=WGS84 +geoc=f", 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.definition);
    const Created c = session.create(k.definition);
    ASSERT_NE(c.cs, nullptr);
    EXPECT_EQ(c.cs->over, k.over);
    EXPECT_EQ(c.cs->geoc, k.geoc);
    session.release(c.cs);
  }

  const Created c = session.create(
      "+proj=merc +proj=utm +ellps=WGS84 +lon_wrap=180 +lon_0=10 +lat_0=-5 +x_0=7 +y_0=-8");
  ASSERT_NE(c.cs, nullptr);
  EXPECT_EQ(c.cs->description, 205);  // the first proj entry wins
  // Angles are stored in radians, so 180 becomes about 3.14159; x_0 and y_0 below are stored as
  // the numbers given.
  EXPECT_DOUBLE_EQ(c.cs->lon_wrap_center, 180 * kDeg);
  EXPECT_DOUBLE_EQ(c.cs->lon_0, 10 * kDeg);
  EXPECT_DOUBLE_EQ(c.cs->lat_0, -5 * kDeg);
  EXPECT_EQ(c.cs->x_0, 7);
  EXPECT_EQ(c.cs->y_0, -8);
  // These three are derived from es and a, so they are checked against the object's own values
  // instead of constants; code that changes es or a must update them too.
  EXPECT_DOUBLE_EQ(c.cs->e, std::sqrt(c.cs->es));
  EXPECT_DOUBLE_EQ(c.cs->ra, 1 / c.cs->a);
  EXPECT_DOUBLE_EQ(c.cs->rone_es, 1 / (1 - c.cs->es));
  session.release(c.cs);
}

TEST(CreateService, GeographicAndGeocentricObjects) {
  DefinitionSession session;
  // The four spellings must give the same kind of object, down to the same description number.
  for (const char* id : {"lonlat", "latlon", "latlong", "longlat"}) {
    const std::string def = std::string("+proj=") + id + " +ellps=WGS84";
    const Created c = session.create(def.c_str());
    ASSERT_NE(c.cs, nullptr) << id;
    EXPECT_EQ(c.cs->is_geographic, 1);
    EXPECT_EQ(c.cs->is_geocentric, 0);
    EXPECT_EQ(c.cs->description, 198);
    EXPECT_EQ(c.cs->es, 0);  // the geographic setup's own figure
    // The defined figure survives although the working es is 0, so the ellipsoid is still known
    // after the geographic setup.
    EXPECT_NEAR(c.cs->es_defined, 0.00669437999, 1e-10);
    EXPECT_NE(qvn::projection_of(c.cs).context, nullptr);
    session.release(c.cs);
  }
  const Created g = session.create("+proj=geocent +datum=WGS84 +units=km");
  ASSERT_NE(g.cs, nullptr);
  EXPECT_EQ(g.cs->is_geocentric, 1);
  EXPECT_EQ(g.cs->is_geographic, 0);
  EXPECT_EQ(g.cs->description, 176);
  EXPECT_EQ(g.cs->to_meter, 1000);
  EXPECT_NE(qvn::projection_of(g.cs).context, nullptr);
  session.release(g.cs);
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

// Any allocation that the host refuses ends the call quietly with nothing kept: the
// error variable is 0 and nothing is reported, also when a lookup fault that the
// datum step would have replaced is still in it. A code only comes with its report.
TEST(CreateService, OutOfHostMemoryEndsQuietlyWithNothingKept) {
  DefinitionSession session;
  const char* definitions[] = {
      "+proj=utm +zone=32 +datum=WGS84 +units=us-ft",
      "+proj=latlong +ellps=intl +datum=potsdam",
      "+proj=ob_tran +o_proj=merc +o_lat_p=10 +R=1",
      "+proj=aea +lat_1=10 +lat_2=-10",
      "+proj=latlong +no_defs=yes +datum=WGS84",
  };
  for (const char* def : definitions) {
    SCOPED_TRACE(def);
    // Stays true as long as the call got as far as its n-th allocation, the one made to fail. For
    // a call that makes 12 allocations, n runs from 1 to 12 with a failure each time, and at 13 it
    // turns false and ends the loop.
    bool reached = true;
    for (uint64_t n = 1; n < 50 && reached; ++n) {
      const uint64_t before = session.host.allocation_count();
      const Created c = qvntest::create_failing_allocation(session, def, n);
      reached = session.host.allocation_count() - before >= n;
      if (c.error == 0) {
        EXPECT_TRUE(c.messages.empty()) << n;
      } else {
        // A definition that is faulty in itself, such as the aea one, still gets its ordinary code
        // when no allocation fails before the fault is found: 21, reported as 111.
        EXPECT_GT(c.error, 0) << n;
        EXPECT_EQ(c.messages, std::vector<int64_t>{90 + c.error}) << n;
      }
      EXPECT_EQ(session.host.live_blocks(), 0u) << n;
    }
    // If the loop stops at its bound of 50 instead, reached is still true and this fails. A
    // definition that makes 49 or more allocations would therefore need a higher bound.
    EXPECT_FALSE(reached) << "every allocation of the call was failed once";
  }
}

}  // namespace
