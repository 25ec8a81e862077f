// The operations a projected object carries: the forward range test, the domain
// test of the transverse Mercator rows, PROJ's per-point failures as the module's
// codes, faults that a setup leaves without refusing, and silence while creating.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <string>

#include "definitions/coord_system.hpp"
#include "support/definition_session.hpp"

namespace {

using qvntest::Created;
using qvntest::DefinitionSession;
using qvntest::is_module_missing;

constexpr double kDeg = M_PI / 180;

struct PointCase {
  const char* definition;
  bool forward;          // else inverse
  double x, y;           // radians going forward, units going back
  int32_t code;          // the object's error code afterwards; 0: the point converts
};

const PointCase kPoints[] = {
    // The range test comes first, for every projection.
    {"+proj=merc +ellps=WGS84", true, 0, M_PI_2 + 2e-12, -14},
    {"+proj=merc +ellps=WGS84", true, 0, -M_PI_2 - 2e-12, -14},
    {"+proj=robin +R=1", true, 0, M_PI_2 + 5e-13, 0},
    {"+proj=robin +R=1", true, 10.01, 0, -14},
    {"+proj=robin +R=1", true, -9.99, 0, 0},
    // Transverse Mercator ends 90 degrees from its central meridian.
    {"+proj=tmerc +lon_0=10 +ellps=WGS84", true, 101 * kDeg, 0, -14},
    {"+proj=tmerc +lon_0=10 +ellps=WGS84", true, 70 * kDeg, 0, 0},
    {"+proj=tmerc +lon_0=10 +ellps=WGS84", true, 310 * kDeg, 0.5, 0},  // wraps to -50
    {"+proj=tmerc +lon_0=10 +ellps=WGS84 +over", true, 310 * kDeg, 0.5, -14},
    {"+proj=utm +zone=32 +lon_0=100 +ellps=WGS84", true, 9 * kDeg, 0.5, 0},
    {"+proj=utm +zone=32 +lon_0=100 +ellps=WGS84", true, 100 * kDeg, 0.5, -14},
    {"+proj=utm +lon_0=100 +ellps=WGS84", true, 190 * kDeg, 0.5, -14},  // zone 47 at 99
    // PROJ's failures: an invalid coordinate is -14, any other the row's code.
    {"+proj=robin +R=1", false, 10, 0, -20},
    {"+proj=stere +lat_0=90 +R=1", true, 0, -M_PI_2, -20},
};

TEST(ProjectionOperations, PointsFailWithTheirCodesAndTheMissingValue) {
  DefinitionSession session;
  for (const PointCase& p : kPoints) {
    SCOPED_TRACE(::testing::Message() << p.definition << " at " << p.x << ", " << p.y);
    const Created c = session.create(p.definition);
    ASSERT_NE(c.cs, nullptr);
    c.cs->error = -50;  // every step clears what an earlier one left
    const qvn::PointOperation op = p.forward ? c.cs->forward : c.cs->inverse;
    ASSERT_NE(op, nullptr);
    const qvn::XY out = op({p.x, p.y}, c.cs);
    EXPECT_EQ(c.cs->error, p.code);
    EXPECT_EQ(is_module_missing(out.x), p.code != 0);
    EXPECT_EQ(is_module_missing(out.y), p.code != 0);
    session.release(c.cs);
  }
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

// Without a zone, UTM takes the zone that holds lon_0, a lon_0 on a zone's edge the
// zone east of it (zones run from their western edge), 180 degrees the last zone;
// the range of 90 degrees about the central meridian is tested about the same one.
TEST(ProjectionOperations, UtmWithoutAZoneTakesTheZoneThatHoldsLon0) {
  DefinitionSession session;
  const struct {
    const char* lon_0;
    double central_meridian;  // degrees
  } cases[] = {{nullptr, 3},  {"0", 3},       {"174", 177},  {"-90", -87}, {"5.999", 3},
               {"180", 177},  {"-180", -177}, {"186", -171}, {"-6", -3}};
  for (const auto& c : cases) {
    const std::string definition =
        std::string("+proj=utm +ellps=WGS84") + (c.lon_0 != nullptr ? std::string(" +lon_0=") + c.lon_0 : "");
    SCOPED_TRACE(definition);
    const Created made = session.create(definition.c_str());
    ASSERT_NE(made.cs, nullptr);
    const double cm = c.central_meridian * kDeg;
    const qvn::XY centre = made.cs->forward({cm, 0.5}, made.cs);
    EXPECT_NEAR(centre.x, 500000, 1e-6);
    EXPECT_EQ(made.cs->error, 0);
    made.cs->forward({cm + 80 * kDeg, 0.5}, made.cs);
    EXPECT_EQ(made.cs->error, 0);
    made.cs->forward({cm - 90.1 * kDeg, 0.5}, made.cs);
    EXPECT_EQ(made.cs->error, -14);
    session.release(made.cs);
  }
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

TEST(ProjectionOperations, InverseOnlyWherePROJHasOne) {
  DefinitionSession session;
  const Created chamb =
      session.create("+proj=chamb +lat_1=10 +lon_1=30 +lat_2=40 +lon_2=70 +lat_3=-20 +lon_3=60 +R=1");
  ASSERT_NE(chamb.cs, nullptr);
  EXPECT_EQ(chamb.cs->inverse, nullptr);
  EXPECT_EQ(chamb.cs->description, 155);
  session.release(chamb.cs);
  const Created utm = session.create("+proj=utm +zone=32 +ellps=WGS84");
  ASSERT_NE(utm.cs, nullptr);
  EXPECT_NE(utm.cs->inverse, nullptr);
  EXPECT_EQ(utm.cs->description, 254);
  session.release(utm.cs);
}

// The numbered control-point keys are formed by the host's format routine.
TEST(ProjectionOperations, ChambFormsItsKeysThroughTheHost) {
  DefinitionSession session;
  const Created c =
      session.create("+proj=chamb +lat_1=10 +lon_1=30 +lat_2=40 +lon_2=70 +lat_3=-20 +lon_3=60 +R=1");
  ASSERT_NE(c.cs, nullptr);
  std::vector<std::pair<std::string, int64_t>> formed;
  for (const qvnhost::Call& call : session.host.calls_to(qvn::kFormat)) {
    ASSERT_EQ(call.args.size(), 3u);
    EXPECT_EQ(call.args[1], 10);  // the area's size
    formed.emplace_back(call.text, call.args[2]);
  }
  EXPECT_EQ(formed, (std::vector<std::pair<std::string, int64_t>>{
                        {"rlat_%d", 1}, {"rlat_%d", 2}, {"rlat_%d", 3},
                        {"rlon_%d", 1}, {"rlon_%d", 2}, {"rlon_%d", 3}}));
  session.release(c.cs);
}

// PROJ receives the projection's own keys, the figure and the common keys: no
// datum, grid, file, unit name, axis, wrap or prime meridian, and no unowned key.
TEST(ProjectionOperations, ProjSeesOnlyTheCanonicalDefinition) {
  DefinitionSession session;
  const Created c = session.create(
      "+proj=utm +zone=32 +datum=potsdam +pm=paris +lon_wrap=10 +units=us-ft +axis=neu "
      "+geoidgrids=x.gtx +nadgrids=@null +lat_1=5 +foo=bar +no_defs +k=2");
  ASSERT_NE(c.cs, nullptr);
  const std::string definition = proj_pj_info(qvn::projection_of(c.cs).projection).definition;
  for (const char* key : {"datum", "towgs84", "nadgrids", "pm=", "lon_wrap", "units", "axis",
                          "geoidgrids", "lat_1", "foo", "no_defs", "init", "ellps"}) {
    EXPECT_EQ(definition.find(key), std::string::npos) << key << " in " << definition;
  }
  for (const char* key : {"proj=utm", "zone=32", "a=6377397.155", "es=", "to_meter=0.3048006096",
                          "k_0=2"}) {
    EXPECT_NE(definition.find(key), std::string::npos) << key << " not in " << definition;
  }
  session.release(c.cs);
}

// Neither accepted nor refused definitions make PROJ write anything, PROJ's own
// refusal of a definition included.
TEST(ProjectionOperations, CreatingPrintsNothing) {
  const char* definitions[] = {
      "+proj=utm +zone=32 +datum=WGS84",
      "+proj=latlong +datum=potsdam",
      "+proj=ob_tran +o_proj=lcc +lat_1=30 +lat_2=50 +o_lat_p=40 +R=1",
      "+proj=aea +lat_1=100 +lat_2=20 +R=1",
      "+proj=utm +zone=61 +ellps=WGS84",
      "+proj=foo",
  };
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  size_t live = 0;
  {
    DefinitionSession session;
    for (const char* def : definitions) {
      const Created c = session.create(def);
      if (c.cs != nullptr) {
        if (c.cs->forward != nullptr) c.cs->forward({0.1, 0.2}, c.cs);
        session.release(c.cs);
      }
    }
    live = session.host.live_blocks();
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  EXPECT_EQ(live, 0u);
}

}  // namespace
