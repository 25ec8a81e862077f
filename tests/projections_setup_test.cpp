// The projections' own checks through our host and the real module: every refusal
// code a projection gives, with the caller's variable, the one message and all host
// memory back; the edges just inside each condition, which must create an object;
// and the definitions PROJ refuses, which the checks refuse first with a code.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "definitions/projections/inverse_sine_guard.hpp"
#include "host/error_codes.hpp"
#include "support/create_expectations.hpp"
#include "support/definition_session.hpp"

namespace {

using qvntest::Created;
using qvntest::DefinitionSession;
using qvntest::expect_fault_in_object;
using qvntest::expect_refused;

struct Refusal {
  const char* definition;
  int32_t error;  // the caller's variable afterwards; the message is 90 + error
};

// One block per code, in the order of the codes. Rows marked "PROJ" are
// definitions that PROJ refuses although the conditions of the code do not name
// them: the module refuses them with the code whose meaning is nearest.
const Refusal kRefusals[] = {
    // -14: a central latitude past a pole, which PROJ refuses for every projection;
    // a projection's own code on lat_0 comes first.
    {"+proj=robin +lat_0=90.0001 +R=6370997", 14},          // PROJ
    {"+proj=laea +lat_0=-100 +ellps=WGS84", 14},            // PROJ
    {"+proj=omerc +alpha=30 +lat_0=100 +ellps=WGS84", 14},  // PROJ
    {"+proj=pconic +lat_1=30 +lat_2=50 +lat_0=131 +R=6370997", 43},
    // -21: parallels symmetric about the equator.
    {"+proj=eqdc +lat_1=30 +lat_2=-30 +ellps=WGS84", 21},
    {"+proj=eqdc +R=6370997", 21},
    {"+proj=eqdc +lat_1=1e-11 +R=6370997", 21},
    {"+proj=leac +lat_1=-90 +R=6370997", 21},
    {"+proj=leac +lat_1=90 +south +ellps=WGS84", 21},
    // -22: lat_1 unusable.
    {"+proj=lagrng +W=2 +lat_1=90 +R=6370997", 22},
    {"+proj=lagrng +W=2 +lat_1=-90 +R=6370997", 22},
    {"+proj=lagrng +W=1 +lat_1=270 +R=6370997", 22},
    {"+proj=loxim +lat_1=90 +R=6370997", 22},
    {"+proj=loxim +lat_1=100 +R=6370997", 22},
    {"+proj=eqdc +lat_1=90.0000001 +lat_2=10 +R=6370997", 22},    // PROJ
    {"+proj=eqdc +lat_1=10 +lat_2=-100 +ellps=WGS84", 22},        // PROJ
    {"+proj=leac +lat_1=100 +R=6370997", 22},                     // PROJ
    {"+proj=leac +lat_1=-90.0000001 +south +ellps=WGS84", 22},    // PROJ
    {"+proj=aea +lat_1=100 +lat_2=50 +R=6370997", 22},           // PROJ
    {"+proj=lcc +lat_1=90 +lat_2=50 +ellps=WGS84", 22},           // PROJ
    {"+proj=lcc +lat_1=-89.999999999 +R=6370997", 22},            // PROJ
    {"+proj=bonne +lat_1=1e999 +R=6370997", 22},                  // PROJ
    // -23: bonne on the equator.
    {"+proj=bonne +R=6370997", 23},
    {"+proj=bonne +lat_1=0.000000001 +ellps=WGS84", 23},
    // -24: lat_ts unusable.
    {"+proj=cea +lat_ts=100 +R=6370997", 24},
    {"+proj=cea +lat_ts=-90.0000001 +ellps=WGS84", 24},
    {"+proj=eqc +lat_ts=100 +R=6370997", 24},
    {"+proj=eqc +lat_ts=-100 +R=6370997", 24},
    {"+proj=merc +lat_ts=90 +ellps=WGS84", 24},
    // -25: control points coincide.
    {"+proj=tpeqd +R=6370997", 25},
    {"+proj=tpeqd +lat_1=10 +lon_1=20 +lat_2=10 +lon_2=20 +R=6370997", 25},
    {"+proj=tpeqd +lat_1=90 +lon_1=20 +lat_2=90 +lon_2=30 +R=6370997", 25},            // PROJ
    {"+proj=tpeqd +lat_1=0 +lon_1=0 +lat_2=0 +lon_2=360 +R=6370997", 25},              // PROJ
    {"+proj=tpeqd +lat_1=89.999999999 +lon_1=0 +lat_2=89.999999999 +lon_2=180 +R=1", 25},  // PROJ
    {"+proj=chamb +R=6370997", 25},
    // -26, -37: ob_tran's rotated projection missing or unknown.
    {"+proj=ob_tran +o_lat_p=10 +R=1", 26},
    {"+proj=ob_tran +o_proj=foo +o_lat_p=10 +R=1", 37},
    // -27: W or M.
    {"+proj=hammer +W=0 +R=6370997", 27},
    {"+proj=hammer +M=-0 +R=6370997", 27},
    {"+proj=lagrng +R=6370997", 27},
    {"+proj=lagrng +W=0 +R=6370997", 27},
    {"+proj=lagrng +W=-1 +lat_1=90 +R=6370997", 27},
    // -28, -29: lsat and path.
    {"+proj=lsat +path=1 +ellps=WGS84", 28},
    {"+proj=lsat +lsat=6 +path=1 +ellps=WGS84", 28},
    {"+proj=lsat +lsat=2147483648 +path=1 +ellps=WGS84", 28},
    {"+proj=lsat +lsat=1 +ellps=WGS84", 29},
    {"+proj=lsat +lsat=1 +path=252 +ellps=WGS84", 29},
    {"+proj=lsat +lsat=3 +path=-1 +ellps=WGS84", 29},
    {"+proj=lsat +lsat=4 +path=234 +ellps=WGS84", 29},
    {"+proj=lsat +lsat=5 +path=0 +R=6370997", 29},
    // -30: the viewing height.
    {"+proj=geos +ellps=WGS84", 30},
    {"+proj=geos +h=-1 +R=6370997", 30},
    {"+proj=nsper +h=0 +R=6370997", 30},
    {"+proj=tpers +h=-5 +tilt=10 +R=6370997", 30},
    {"+proj=tpers +R=6370997", 30},
    {"+proj=nsper +h=1e17 +R=6370997", 30},  // PROJ: beyond 1e10 radii
    {"+proj=geos +h=1.0000000001e10 +R=1", 30},  // PROJ
    {"+proj=tpers +h=1e20 +ellps=WGS84", 30},  // PROJ
    // -32: the pole from an azimuth.
    {"+proj=omerc +alpha=0 +lonc=10 +lat_0=40 +ellps=WGS84", 32},
    {"+proj=omerc +alpha=180 +lonc=10 +lat_0=40 +R=6370997", 32},
    {"+proj=omerc +alpha=-180 +lat_0=40 +ellps=WGS84", 32},
    {"+proj=omerc +alpha=0.000001 +lat_0=40 +ellps=WGS84", 32},
    {"+proj=omerc +alpha=30 +lat_0=90 +ellps=WGS84", 32},
    {"+proj=omerc +alpha=30 +lat_0=-89.99999999 +ellps=WGS84", 32},
    {"+proj=omerc +gamma=0 +lonc=10 +lat_0=40 +ellps=WGS84", 32},
    {"+proj=omerc +gamma=180 +lat_0=40 +R=6370997", 32},
    {"+proj=omerc +gamma=89 +lat_0=80 +ellps=WGS84", 32},  // PROJ: no azimuth has this gamma
    {"+proj=krovak +lat_0=-90 +ellps=bessel", 32},          // PROJ: centre on the south pole
    {"+proj=ob_tran +o_proj=merc +o_alpha=10 +o_lat_c=90 +R=1", 32},
    // -33: the two-point form.
    {"+proj=omerc +ellps=WGS84", 33},
    {"+proj=omerc +lat_1=30 +lat_2=30 +lon_1=0 +lon_2=10 +lat_0=40 +ellps=WGS84", 33},
    {"+proj=omerc +lat_1=30.00000001 +lat_2=30 +lon_2=10 +R=6370997", 33},
    {"+proj=omerc +lat_1=0 +lat_2=30 +lon_2=10 +ellps=WGS84", 33},
    {"+proj=omerc +lat_1=90 +lat_2=30 +lon_2=10 +ellps=WGS84", 33},
    {"+proj=omerc +lat_1=30 +lat_2=-90 +lon_2=10 +ellps=WGS84", 33},
    {"+proj=omerc +lat_1=30 +lat_2=50 +lon_2=10 +lat_0=-90 +ellps=WGS84", 33},
    {"+proj=omerc +lat_1=100 +lat_2=50 +lon_2=10 +ellps=WGS84", 33},   // PROJ
    {"+proj=omerc +lat_1=30 +lat_2=-100 +lon_2=10 +R=6370997", 33},    // PROJ
    {"+proj=ob_tran +o_proj=merc +o_lat_1=0 +o_lat_2=10 +R=1", 33},
    // -34, -35: ellipsoid required; UTM zone.
    {"+proj=ups +R=6370997", 34},
    {"+proj=ups +south +a=6378137", 34},
    {"+proj=utm +R=6370997", 34},
    {"+proj=utm +zone=61 +ellps=WGS84", 35},
    // -39: oea's n and m.
    {"+proj=oea +R=6370997", 39},
    {"+proj=oea +n=1 +R=6370997", 39},
    {"+proj=oea +m=1 +R=6370997", 39},
    {"+proj=oea +n=-1 +m=1 +R=6370997", 39},
    // -40: n of urmfps, and of urm5 where PROJ refuses the same values.
    {"+proj=urmfps +R=6370997", 40},
    {"+proj=urmfps +n=0 +R=6370997", 40},
    {"+proj=urmfps +n=1.0001 +R=6370997", 40},
    {"+proj=urm5 +R=6370997", 40},                  // PROJ
    {"+proj=urm5 +n=0 +R=6370997", 40},             // PROJ
    {"+proj=urm5 +n=1.0000000001 +R=6370997", 40},  // PROJ
    {"+proj=urm5 +n=-0.5 +R=6370997", 40},          // PROJ
    {"+proj=urm5 +n=1 +alpha=90 +R=6370997", 40},   // PROJ: the azimuth's cosine vanishes
    {"+proj=urm5 +n=1 +alpha=-90.0000001 +R=6370997", 40},  // PROJ
    // -41, -42: the secant conics' parallels.
    {"+proj=euler +R=6370997", 41},
    {"+proj=imw_p +lat_1=30 +ellps=WGS84", 41},
    {"+proj=murd1 +lat_2=30 +R=6370997", 41},
    {"+proj=murd2 +R=6370997", 41},
    {"+proj=murd3 +lat_1=10 +R=6370997", 41},
    {"+proj=pconic +lat_2=10 +R=6370997", 41},
    {"+proj=tissot +R=6370997", 41},
    {"+proj=vitk1 +lat_1=40 +R=6370997", 41},
    {"+proj=euler +lat_1=30 +lat_2=30 +R=6370997", 42},
    {"+proj=imw_p +lat_1=30 +lat_2=30.0000000001 +ellps=WGS84", 42},
    {"+proj=murd1 +lat_1=30 +lat_2=-30 +R=6370997", 42},
    {"+proj=murd2 +lat_1=-10 +lat_2=-10 +R=6370997", 42},
    {"+proj=murd3 +lat_1=45 +lat_2=-45 +R=6370997", 42},
    {"+proj=pconic +lat_1=20 +lat_2=20 +R=6370997", 42},
    {"+proj=tissot +lat_1=0 +lat_2=0 +R=6370997", 42},
    {"+proj=vitk1 +lat_1=60 +lat_2=-60 +R=6370997", 42},
    // -43: pconic's centre a quarter turn from the mean parallel.
    {"+proj=pconic +lat_1=30 +lat_2=50 +lat_0=-50.0000001 +R=6370997", 43},
    {"+proj=pconic +lat_1=-30 +lat_2=-50 +lat_0=90 +R=6370997", 43},
    // -46, -49: geos over the equator, sweeping about x or y.
    {"+proj=geos +h=35785831 +lat_0=10 +ellps=WGS84", 46},
    {"+proj=geos +h=35785831 +lat_0=-0.000001 +R=6370997", 46},
    {"+proj=geos +h=35785831 +sweep=z +ellps=WGS84", 49},
    {"+proj=geos +h=35785831 +sweep= +ellps=WGS84", 49},
    {"+proj=geos +h=35785831 +sweep=xx +ellps=WGS84", 49},
    {"+proj=geos +h=35785831 +sweep=X +ellps=WGS84", 49},
    // -99: fouc_s's n; gn_sinu's n and m.
    {"+proj=fouc_s +n=-0.1 +R=6370997", 99},
    {"+proj=fouc_s +n=1.1 +R=6370997", 99},
    {"+proj=gn_sinu +R=6370997", 99},
    {"+proj=gn_sinu +n=1 +R=6370997", 99},
    {"+proj=gn_sinu +m=1 +R=6370997", 99},
    {"+proj=gn_sinu +n=0 +m=1 +R=6370997", 99},     // PROJ
    {"+proj=gn_sinu +n=-1 +m=1 +R=6370997", 99},    // PROJ
    {"+proj=gn_sinu +n=1 +m=-0.5 +R=6370997", 99},  // PROJ
    // 50, 51: a central latitude that must be given and not 0.
    {"+proj=lcca +ellps=WGS84", 50},
    {"+proj=lcca +lat_0=0 +ellps=WGS84", 51},
    {"+proj=labrd +ellps=intl", 51},                 // PROJ: every point a NaN
    {"+proj=labrd +lat_0=-0 +azi=18.9 +R=6370997", 51},  // PROJ
};

TEST(ProjectionSetup, RefusesWithItsCodeAndGivesEverythingBack) {
  DefinitionSession session;
  for (const Refusal& r : kRefusals) expect_refused(session, r.definition, r.error, 90 + r.error);
}

// Each condition's edge from the other side: the definition is set up.
const char* const kAccepted[] = {
    "+proj=eqdc +lat_1=90 +lat_2=90 +R=6370997",
    "+proj=laea +lat_0=-90 +R=1",
    "+proj=eqdc +lat_1=90 +lat_2=-80 +ellps=WGS84",
    "+proj=eqdc +lat_1=30 +R=6370997",
    "+proj=leac +lat_1=-90 +south +R=6370997",
    "+proj=aea +lat_1=90 +lat_2=90 +R=6370997",
    "+proj=lcc +lat_1=89.99999999 +lat_2=50 +ellps=WGS84",
    "+proj=leac +lat_1=90 +ellps=WGS84",
    "+proj=wintri +lat_1=90 +R=6370997",
    "+proj=lagrng +W=0.5 +lat_1=89.99 +R=6370997",
    "+proj=loxim +lat_1=89.999 +R=6370997",
    "+proj=bonne +lat_1=-90 +R=6370997",
    "+proj=bonne +lat_1=100 +ellps=WGS84",
    "+proj=cea +lat_ts=90 +R=6370997",
    "+proj=cea +lat_ts=-90 +ellps=WGS84",
    "+proj=eqc +lat_ts=-90 +R=6370997",
    "+proj=eqc +lat_ts=90 +ellps=WGS84",
    "+proj=eqc +lat_ts=89.9 +ellps=WGS84",
    "+proj=tpeqd +lat_1=90 +lon_1=0 +lat_2=-90 +lon_2=0 +R=6370997",
    "+proj=tpeqd +lat_1=0 +lon_1=0 +lat_2=0 +lon_2=180 +R=6370997",
    "+proj=tpeqd +lat_1=10 +lon_1=20 +lat_2=10 +lon_2=20.001 +R=6370997",
    "+proj=hammer +W=-1 +R=6370997",
    "+proj=hammer +W=0.5 +M=-2 +R=6370997",
    "+proj=lsat +lsat=1 +path=251 +ellps=WGS84",
    "+proj=lsat +lsat=3 +path=251 +ellps=WGS84",
    "+proj=lsat +lsat=4 +path=233 +ellps=WGS84",
    "+proj=lsat +lsat=5 +path=1 +R=6370997",
    "+proj=geos +h=1 +R=6370997",
    "+proj=geos +h=35785831 +sweep=x +ellps=WGS84",
    "+proj=geos +h=35785831 +sweep=y +ellps=WGS84",
    "+proj=nsper +h=1e16 +R=6370997",
    "+proj=tpers +h=1e10 +R=1",
    "+proj=omerc +alpha=90 +lonc=10 +lat_0=40 +ellps=WGS84",
    "+proj=omerc +alpha=360 +lonc=10 +lat_0=40 +ellps=WGS84",
    "+proj=omerc +alpha=30 +lonc=10 +R=6370997",
    "+proj=omerc +alpha=0.00001 +lat_0=40 +ellps=WGS84",
    "+proj=omerc +gamma=30 +lonc=10 +lat_0=40 +ellps=WGS84",
    "+proj=omerc +alpha=30 +gamma=0 +lonc=10 +lat_0=40 +ellps=WGS84",
    "+proj=omerc +lat_1=30 +lat_2=0 +lon_2=10 +ellps=WGS84",
    "+proj=omerc +lat_1=30 +lat_2=50 +lon_1=10 +lon_2=10 +lat_0=40 +R=6370997",
    "+proj=ups +south +ellps=WGS84",
    "+proj=oea +n=0.001 +m=1000 +R=6370997",
    "+proj=urmfps +n=1 +R=6370997",
    "+proj=urm5 +n=1 +R=6370997",
    "+proj=urm5 +n=1 +alpha=90.000001 +R=6370997",
    "+proj=urm5 +n=0.999999999999 +alpha=90 +R=6370997",
    "+proj=fouc_s +R=6370997",
    "+proj=fouc_s +n=1 +R=6370997",
    "+proj=gn_sinu +n=1 +m=0 +R=6370997",
    "+proj=imw_p +lat_1=-30 +lat_2=50 +ellps=WGS84",
    "+proj=murd1 +lat_1=0 +lat_2=30 +R=6370997",
    "+proj=pconic +lat_1=30 +lat_2=50 +lat_0=-49.9999 +R=6370997",
    "+proj=pconic +lat_1=30 +lat_2=50 +lat_0=90 +R=6370997",
    "+proj=labrd +lat_0=1e-300 +ellps=intl",
    "+proj=krovak +lat_0=-89.9 +ellps=bessel",
    "+proj=krovak +lat_0=90 +ellps=bessel",
};

TEST(ProjectionSetup, AcceptsTheEdgesOfEachCondition) {
  DefinitionSession session;
  for (const char* definition : kAccepted) {
    SCOPED_TRACE(definition);
    const Created c = session.create(definition);
    EXPECT_EQ(c.error, 0);
    if (c.cs == nullptr) {
      ADD_FAILURE() << "refused";
      continue;
    }
    EXPECT_EQ(c.cs->error, 0);
    EXPECT_TRUE(c.messages.empty());
    session.release(c.cs);
    EXPECT_EQ(session.host.live_blocks(), 0u);
  }
}

// A fault in an own key does not refuse: it stays in the object when nothing
// refuses; a number that cannot be read counts as no number for the checks.
TEST(ProjectionSetup, OwnKeyFaultsStayInTheObject) {
  DefinitionSession session;
  struct Case {
    const char* definition;
    int32_t object_error;
  } cases[] = {
      {"+proj=hammer +M=abc +R=6370997", qvn::kBadNumber},
      {"+proj=bipc +ns=yes +R=6370997", qvn::kBadBoolean},
      {"+proj=wink2 +lat_1=10d20d +R=6370997", qvn::kMalformedAngle},
      {"+proj=merc +lat_ts=10d20d +ellps=WGS84", qvn::kMalformedAngle},
      {"+proj=utm +zone=32 +south=maybe +ellps=WGS84", qvn::kBadBoolean},
      {"+proj=ob_tran +o_proj=merc +o_lat_p=10 +o_lon_p=10d20d +R=1", qvn::kMalformedAngle},
  };
  for (const Case& k : cases) expect_fault_in_object(session, k.definition, k.object_error);
  const Created refused = session.create("+proj=oea +n=abc +m=1 +R=6370997");
  EXPECT_EQ(refused.cs, nullptr);
  EXPECT_EQ(refused.error, 39);
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

// Every allocation that can fail, failed in turn: nothing stays with the host.
TEST(ProjectionSetup, OutOfHostMemoryLeavesNothingBehind) {
  DefinitionSession session;
  const char* definitions[] = {
      "+proj=omerc +lat_1=30 +lat_2=50 +lon_2=10 +ellps=WGS84",
      "+proj=geos +h=35785831 +sweep=z +ellps=WGS84",
      "+proj=krovak +ellps=WGS84",
      "+proj=ob_tran +o_proj=bonne +o_lat_p=10 +R=1",
  };
  for (const char* definition : definitions) {
    SCOPED_TRACE(definition);
    const uint64_t before = session.host.allocation_count();
    const Created whole = session.create(definition);
    const uint64_t needed = session.host.allocation_count() - before;
    EXPECT_GT(needed, 2u);
    if (whole.cs != nullptr) session.release(whole.cs);
    for (uint64_t n = 1; n <= needed; ++n) {
      qvntest::create_failing_allocation(session, definition, n);
      EXPECT_EQ(session.host.live_blocks(), 0u) << n;
    }
  }
}

// A rotated projection that refuses gives ob_tran no code of its own: quiet end.
TEST(ProjectionSetup, RotatedProjectionsRefusalEndsQuietly) {
  DefinitionSession session;
  for (const char* definition : {"+proj=ob_tran +o_proj=bonne +o_lat_p=10 +R=1",
                                 "+proj=ob_tran +o_proj=geos +o_lat_p=10 +R=1",
                                 "+proj=ob_tran +o_proj=labrd +o_lat_p=10 +R=1"})
    expect_refused(session, definition, 0, 0);
}

// The guard clamps, and leaves its code only beyond its tolerance.
TEST(ProjectionSetup, InverseSineGuardClampsAndMarksOnlyBeyondItsTolerance) {
  struct Case {
    double value, result;
    int32_t error;
  };
  const Case cases[] = {
      {0.5, std::asin(0.5), 0},
      {1.000000000000005, M_PI_2, 0},
      {-1.00000000000002, -M_PI_2, qvn::kSineBeyondOne},
      {1.5, M_PI_2, qvn::kSineBeyondOne},
  };
  for (const Case& c : cases) {
    int32_t error = 0;
    EXPECT_EQ(qvn::guarded_asin(c.value, &error), c.result) << c.value;
    EXPECT_EQ(error, c.error) << c.value;
  }
}

}  // namespace
