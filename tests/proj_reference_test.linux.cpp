// The agreement tests' reference on Linux: Debian's amd64 PROJ in a program of its
// own. It is that build, its doubles cross the pipe bit for bit and in order, and its
// refusals and failed points carry PROJ's own numbers, those of the i386 PROJ here.
#include <gtest/gtest.h>
#include <proj.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/reference_proj.hpp"

namespace {

using qvntest::ReferenceOperation;

TEST(ProjReference, IsDebiansAmd64ProjOfTheSameVersion) {
  const qvntest::ReferenceBuild build = qvntest::reference_build();
  EXPECT_EQ(build.pointer_bytes, 8);
  EXPECT_EQ(build.version, std::to_string(PROJ_VERSION_MAJOR) + "." + std::to_string(PROJ_VERSION_MINOR) + "." +
                               std::to_string(PROJ_VERSION_PATCH));
  EXPECT_NE(build.library.find("/x86_64-linux-gnu/libproj.so"), std::string::npos) << build.library;
}

// An equidistant cylindrical projection on the unit sphere gives each longitude back
// unchanged: every pattern sent comes back as it went, subnormals and the last bit
// included, across several exchanges.
TEST(ProjReference, DoublesCrossBitForBitAndInOrder) {
  const ReferenceOperation eqc("+proj=eqc +R=1");
  ASSERT_TRUE(eqc.created());
  std::vector<PJ_COORD> points;
  for (const uint64_t bits : {0x0000000000000001ull, 0x000fffffffffffffull, 0x3fb999999999999aull,
                              0xbfefffffffffffffull, 0x400921fb54442d18ull})
    points.push_back(proj_coord(std::bit_cast<double>(bits), 0.25, 0, 0));
  for (int i = 0; points.size() < 1000; ++i) points.push_back(proj_coord(std::ldexp(i, -9), -0.5, 0, 0));
  const std::vector<qvntest::ReferencePoint> out = eqc.trans(PJ_FWD, points);
  ASSERT_EQ(out.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(std::bit_cast<uint64_t>(out[i].coord.xy.x), std::bit_cast<uint64_t>(points[i].lp.lam)) << i;
    EXPECT_EQ(out[i].coord.xy.y, points[i].lp.phi) << i;
    EXPECT_EQ(out[i].error, 0) << i;
  }
}

TEST(ProjReference, RefusalsAndFailedPointsCarryProjsNumbers) {
  PJ_CONTEXT* context = proj_context_create();
  proj_log_func(context, nullptr, [](void*, int, const char*) {});
  for (const char* refused : {"+proj=utm +zone=61 +ellps=WGS84", "+proj=aea +lat_1=10 +lat_2=-10 +R=1",
                              "+proj=no_such_projection"}) {
    SCOPED_TRACE(refused);
    const ReferenceOperation reference(refused);
    EXPECT_FALSE(reference.created());
    EXPECT_EQ(proj_create(context, refused), nullptr);
    EXPECT_EQ(reference.refusal(), proj_context_errno(context));
    EXPECT_NE(reference.refusal(), 0);
  }

  struct Point {
    const char* definition;
    PJ_DIRECTION direction;
    double x, y;
  };
  const Point points[] = {
      {"+proj=merc +ellps=WGS84", PJ_FWD, 0.5, 1.6},         // beyond the pole
      {"+proj=merc +ellps=WGS84", PJ_FWD, 0.5, M_PI / 2},    // at the pole
      {"+proj=ortho +R=6370997", PJ_FWD, 2.5, 0.2},          // on the far side
      {"+proj=ortho +R=6370997", PJ_INV, 7e6, 0},            // beyond the disc
      {"+proj=merc +ellps=WGS84", PJ_FWD, 0.5, 0.7},         // a result
  };
  for (const Point& p : points) {
    SCOPED_TRACE(std::string(p.definition) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    const ReferenceOperation reference(p.definition);
    PJ* local = proj_create(context, p.definition);
    ASSERT_NE(local, nullptr);
    proj_errno_reset(local);
    const PJ_COORD want = proj_trans(local, p.direction, proj_coord(p.x, p.y, 0, 0));
    const qvntest::ReferencePoint got = reference.trans(p.direction, std::vector<PJ_COORD>{proj_coord(p.x, p.y, 0, 0)})[0];
    EXPECT_EQ(got.error, proj_errno(local));
    EXPECT_EQ(std::isinf(got.coord.xy.x), std::isinf(want.xy.x));
    if (got.error == 0) EXPECT_NEAR(got.coord.xy.y, want.xy.y, 1e-9 * std::fabs(want.xy.y));
    proj_destroy(local);
  }
  proj_context_destroy(context);
}

}  // namespace
