// Points where a projection is undefined but PROJ answers a number: the module
// refuses them with its own code, one point at a time through the loaded module,
// and each such point is checked to be one that PROJ itself (the reference of
// support/reference_proj.hpp) lets through.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <string>
#include <vector>

#include "qvncart_host.hpp"
#include "support/definition_session.hpp"
#include "support/reference_proj.hpp"

namespace {

constexpr double kDeg = M_PI / 180;
constexpr double kHalfPi = M_PI / 2;

struct DomainCase {
  const char* definition;
  double lon, lat;  // radians
  int32_t code;     // what the module gives for the single point
  bool proj_answers;  // PROJ's own forward gives a number here
};

class TransformDomain : public ::testing::Test {
 protected:
  qvntest::DefinitionSession session;
};

TEST_F(TransformDomain, UndefinedPointsAreRefusedWhereProjAnswers) {
  const char* const wgs84 = "+ellps=WGS84";
  const std::vector<DomainCase> cases = {
      // Mercator at and next to the poles.
      {"+proj=merc", 0, kHalfPi, qvn::kOutsideDomain, true},
      {"+proj=merc +lon_0=10", 2, -kHalfPi, qvn::kOutsideDomain, true},
      {"+proj=merc +lat_ts=30", 0, kHalfPi - 1e-11, qvn::kOutsideDomain, true},
      {"+proj=merc", 0, kHalfPi - 1e-9, qvn::kOk, true},
      {"+proj=merc +R=6370997", 1, kHalfPi, qvn::kOutsideDomain, true},
      // Ellipsoidal stereographic next to the antipode of its centre; the sphere is
      // refused by PROJ itself.
      {"+proj=stere", M_PI, 0, qvn::kOutsideDomain, true},
      {"+proj=stere", M_PI, 1e-9, qvn::kOutsideDomain, true},  // PROJ answers infinity
      {"+proj=stere", M_PI, 2e-5, qvn::kOk, true},
      {"+proj=stere +R=6370997", M_PI, 1e-6, qvn::kOutsideDomain, false},
      {"+proj=stere +lat_0=90", 0.3, -kHalfPi, qvn::kOutsideDomain, true},
      {"+proj=stere +lat_0=90", -3, -kHalfPi + 1e-9, qvn::kOutsideDomain, true},
      {"+proj=stere +lat_0=90", -3, -kHalfPi + 1e-4, qvn::kOk, true},
      {"+proj=stere +lat_0=-90 +lat_ts=-70", -2, kHalfPi, qvn::kOutsideDomain, true},
      // (At the oblique antipode itself PROJ answers in x87 arithmetic and refuses in SSE2.)
      {"+proj=stere +lat_0=40 +lon_0=10", -170 * kDeg, -40 * kDeg + 1e-6, qvn::kOutsideDomain, true},
      {"+proj=stere +lat_0=40 +lon_0=10", -170 * kDeg, -40 * kDeg + 1e-4, qvn::kOk, true},
      // Transverse Mercator beyond a quarter turn from the central meridian.
      {"+proj=tmerc", 91 * kDeg, 0.3, qvn::kCoordinateOutOfRange, true},
      {"+proj=tmerc +lon_0=-60", 100 * kDeg, -0.2, qvn::kCoordinateOutOfRange, true},
      {"+proj=tmerc +R=6370997", 95 * kDeg, 0.01, qvn::kCoordinateOutOfRange, true},
      {"+proj=tmerc", 89 * kDeg, 0.3, qvn::kOk, true},
      {"+proj=utm +zone=32", -85 * kDeg, 0.5, qvn::kCoordinateOutOfRange, true},  // 94 degrees from 9E
      {"+proj=utm +zone=32", 98 * kDeg, 0.5, qvn::kOk, true},
  };
  const qvntest::Created src = session.create("+proj=latlong +datum=WGS84");
  ASSERT_NE(src.cs, nullptr);
  for (const DomainCase& c : cases) {
    std::string definition = c.definition;
    if (definition.find("+R=") == std::string::npos) definition += std::string(" ") + wgs84;
    SCOPED_TRACE(definition + " at " + std::to_string(c.lon) + ", " + std::to_string(c.lat));

    const qvntest::ReferenceOperation direct(definition);
    ASSERT_TRUE(direct.created()) << direct.refusal();
    const PJ_COORD r = direct.trans(PJ_FWD, proj_coord(c.lon, c.lat, 0, 0));
    EXPECT_EQ(r.xy.x != HUGE_VAL, c.proj_answers);

    const qvntest::Created dst = session.create(definition.c_str());
    ASSERT_NE(dst.cs, nullptr) << dst.error;
    double x = c.lon, y = c.lat;
    EXPECT_EQ(session.module->transform(src.cs, dst.cs, 1, 1, &x, &y, nullptr), c.code);
    EXPECT_EQ(dst.cs->error, c.code);
    // Among other points the same point is only marked.
    double xs[2] = {c.lon, 0.01}, ys[2] = {c.lat, 0.01};
    EXPECT_EQ(session.module->transform(src.cs, dst.cs, 2, 1, xs, ys, nullptr), 0);
    EXPECT_EQ(qvntest::is_module_missing(xs[0]), c.code != qvn::kOk);
    session.release(dst.cs);
  }
  session.release(src.cs);
}

}  // namespace
