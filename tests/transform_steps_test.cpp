// The inner steps of a transform on the linked module: the per-point failure
// policy, the datum shift formulas against PROJ's own Helmert operation (in the
// reference of support/reference_proj.hpp), and the geocentric set-up and
// conversions.
#include <gtest/gtest.h>
#include <proj.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/coord_system.hpp"
#include "host/error_codes.hpp"
#include "support/reference_proj.hpp"
#include "transform/geocentric.hpp"
#include "transform/helmert.hpp"
#include "transform/point_policy.hpp"

namespace {

using qvn::PointFate;

// The rows fix how a code and the number of points decide together. Zero writes the result, and 33
// and 34 mark the point even when it is alone. Some negative codes depend on the count: -14 ends a
// call of one point but marks the point in a call of two.
TEST(PointFate, FollowsThePolicyInOrder) {
  struct Case {
    int32_t code, count;
    PointFate fate;
  };
  const std::vector<Case> cases = {
      {0, 1, PointFate::kWrite},    {0, 5, PointFate::kWrite},
      {33, 1, PointFate::kMark},    {34, 1, PointFate::kMark},   {34, 7, PointFate::kMark},
      {50, 5, PointFate::kEnd},     {1, 5, PointFate::kEnd},     // other positive codes
      {-45, 5, PointFate::kEnd},    {-99, 5, PointFate::kEnd},   // below the table
      {-14, 1, PointFate::kEnd},    {-20, 1, PointFate::kEnd},   // one point ends
      {-14, 2, PointFate::kMark},   {-15, 5, PointFate::kMark},  {-17, 5, PointFate::kMark},
      {-18, 5, PointFate::kMark},   {-19, 5, PointFate::kMark},  {-20, 5, PointFate::kMark},
      {-27, 5, PointFate::kMark},   {-38, 5, PointFate::kMark},
      {-1, 5, PointFate::kEnd},     {-16, 5, PointFate::kEnd},   {-21, 5, PointFate::kEnd},
      {-44, 5, PointFate::kEnd},
  };
  // Uses EXPECT, so one wrong row doesn't hide the others; the message names the pair.
  for (const Case& c : cases)
    EXPECT_EQ(qvn::point_fate(c.code, c.count), c.fate) << "code " << c.code << " count " << c.count;
}

// Compares bytes and not doubles, because a comparison of doubles can't tell one NaN from another:
// a NaN is unequal even to itself.
TEST(MissingValue, HasTheModulesBitPattern) {
  const double m = qvn::kMissingValue;
  unsigned char bytes[8];
  std::memcpy(bytes, &m, 8);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 8),
            (std::vector<unsigned char>{0, 0, 0, 0, 0, 0xD1, 0xFF, 0xFF}));
}

// A PROJ context of the test's own, silent, for the objects that the pieces make here.
class WithContext : public ::testing::Test {
 protected:
  void SetUp() override {
    context = proj_context_create();
    // Some tests hand over figures that must be refused; the empty logger keeps PROJ's messages
    // about them out of the output.
    proj_log_func(context, nullptr, [](void*, int, const char*) {});
  }
  // The conversions were made in this context, so they have to be destroyed before it.
  void TearDown() override {
    for (PJ* p : made) proj_destroy(p);
    proj_context_destroy(context);
  }
  // A zeroed record with just a figure and a context. The empty conversion slots make the first
  // set-up create its objects, and the context is borrowed from the fixture, so the record must
  // not outlive the test.
  qvn::ObjectRecord object(double a, double es) {
    qvn::ObjectRecord cs{};
    cs.a_defined = a;
    cs.es_defined = es;
    cs.projection.context = context;
    return cs;
  }
  // Hands the conversions kept in the record over to the fixture, which destroys them in TearDown.
  // A test calls it before its record goes away; emptying the slots leaves one owner for each
  // object.
  void forget(qvn::ObjectRecord& cs) {
    for (PJ*& p : cs.projection.geocentric) {
      if (p) made.push_back(p);
      p = nullptr;
    }
  }
  PJ_CONTEXT* context = nullptr;
  std::vector<PJ*> made;
};

using HelmertTest = WithContext;

// Ours against PROJ's helmert (position vector) on the same parameters, both ways,
// on points spread over the globe.
TEST_F(HelmertTest, AgreesWithProjBothWays) {
  // One arc second in radians, pi / 180 / 3600. The record holds rotations in radians, while the
  // table and PROJ's definition use arc seconds.
  constexpr double kArcsec = 4.84813681109536e-06;
  struct Case {
    const char* name;
    double p[7];  // dx dy dz (m), rx ry rz (arc seconds), ppm
  };
  // The "large" row makes second-order terms visible: rotations of 20 and 30 arc seconds multiply
  // to about 1.4e-8, or 0.09 m at the Earth's radius, far above the tolerance of 1e-6 m.
  const std::vector<Case> cases = {
      {"three", {-8, 160, 176, 0, 0, 0, 0}},
      {"potsdam", {598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7}},
      {"OSGB36", {446.448, -125.157, 542.060, 0.1502, 0.2470, 0.8421, -20.4894}},
      {"large", {-100, 200, -300, 10, -20, 30, 100}},
  };
  const std::vector<std::array<double, 3>> points = {
      {6378137, 0, 0}, {0, -6378137, 0}, {0, 0, 6356752.3}, {3987654.3, 701234.5, 4912345.6},
      {-2723456.7, -4567890.1, 3456789.0}, {1.5e6, 2.5e6, -5.7e6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Any rotation or scale makes it a seven-parameter shift; the "three" row has none and tests
    // the other datum type.
    const bool seven = c.p[3] || c.p[4] || c.p[5] || c.p[6];
    qvn::ObjectRecord cs = object(6378137, 0.006694);
    cs.datum_type = seven ? qvn::kDatum7Param : qvn::kDatum3Param;
    for (int i = 0; i < 3; ++i) cs.datum_params[i] = c.p[i];
    for (int i = 3; i < 6; ++i) cs.datum_params[i] = seven ? c.p[i] * kArcsec : 0;
    // The record holds a factor, not parts per million: 6.7 becomes 1.0000067 and -20.4894 becomes
    // 0.9999795106.
    cs.datum_params[6] = seven ? 1 + c.p[6] / 1e6 : 1;
    char definition[300];
    // Seventeen significant digits bring each double back unchanged from the text, so both sides
    // work with the same parameters.
    std::snprintf(definition, sizeof definition,
                  "+proj=helmert +x=%.17g +y=%.17g +z=%.17g +rx=%.17g +ry=%.17g +rz=%.17g +s=%.17g "
                  "+convention=position_vector",
                  c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6]);
    const qvntest::ReferenceOperation helmert(definition);
    ASSERT_TRUE(helmert.created()) << helmert.refusal();
    // Both directions start from the original points, not from each other's results, so an error
    // made both ways can't cancel out.
    for (PJ_DIRECTION direction : {PJ_FWD, PJ_INV}) {
      std::vector<double> x, y, z;
      for (const auto& p : points) {
        x.push_back(p[0]);
        y.push_back(p[1]);
        z.push_back(p[2]);
      }
      const qvn::Points all{int32_t(points.size()), 1, x.data(), y.data(), z.data()};
      (direction == PJ_FWD ? qvn::shift_to_wgs84 : qvn::shift_from_wgs84)(&cs, all);
      for (size_t i = 0; i < points.size(); ++i) {
        const PJ_COORD r = helmert.trans(direction, proj_coord(points[i][0], points[i][1], points[i][2], 0));
        EXPECT_NEAR(x[i], r.xyz.x, 1e-6) << i;
        EXPECT_NEAR(y[i], r.xyz.y, 1e-6) << i;
        EXPECT_NEAR(z[i], r.xyz.z, 1e-6) << i;
      }
    }
  }
}

TEST_F(HelmertTest, SkipsMissingPointsAndTheElementsBetweenPoints) {
  qvn::ObjectRecord cs = object(6378137, 0.006694);
  cs.datum_type = qvn::kDatum7Param;
  const double p[7] = {1, 2, 3, 1e-6, 2e-6, 3e-6, 1.00001};
  std::copy(p, p + 7, cs.datum_params);
  const double nan = std::nan("7");
  // Two points with stride 3, at indexes 0 and 3. The -1 elements between them belong to no point.
  std::vector<double> x = {nan, -1, -1, 4e6}, y = {1, -1, -1, 5e5}, z = {2, -1, -1, 4e6};
  qvn::shift_to_wgs84(&cs, qvn::Points{2, 3, x.data(), y.data(), z.data()});
  EXPECT_TRUE(std::isnan(x[0]));
  // A NaN in x alone marks the point as missing, so its ordinary y and z must stay as they were.
  EXPECT_EQ(y[0], 1);
  EXPECT_EQ(z[0], 2);
  EXPECT_EQ(x[1], -1);
  EXPECT_EQ(x[2], -1);
  // The second point must still move, by roughly 47 m with these parameters, which shows that a
  // missing point is skipped and doesn't end the loop.
  EXPECT_NE(x[3], 4e6);
}

using GeocentricTest = WithContext;

TEST_F(GeocentricTest, SetUpRefusesBadFigures) {
  struct Case {
    double a, es;
    bool accepted;
  };
  // The two tiny negative values lie on either side of rounding. With -1e-12 the semi-minor axis
  // comes out about 3e-6 m longer than a, while 1 + 1e-17 rounds to exactly 1 and leaves the axes
  // equal.
  const std::vector<Case> cases = {
      {6378137, 0.0066943799901413165, true}, {6370997, 0, true}, {1, 0.999, true},
      {0, 0, false},          {-6378137, 0.006694, false},
      {6378137, -1e-12, false},  // semi-minor longer than semi-major
      {6378137, -1e-17, true},   // semi-minor a * sqrt(1 - es) equal to a: a sphere
      {6378137, 1.5, false},     // no real semi-minor axis
      {NAN, 0, false},
  };
  for (const Case& c : cases) {
    qvn::ObjectRecord cs = object(c.a, c.es);
    EXPECT_EQ(qvn::geocentric_setup(&cs, qvn::Figure::kDefined) != nullptr, c.accepted)
        << c.a << " " << c.es;
    // The WGS84 side never depends on the object's own figure.
    EXPECT_NE(qvn::geocentric_setup(&cs, qvn::Figure::kWgs84), nullptr);
    // The record is new in each turn, so its conversions have to be handed over before the turn
    // ends.
    forget(cs);
  }
}

// Slot 0 keeps the conversion for the object's own figure and slot 1 the one for WGS84. A second
// request must return the same pointer and not a new object.
TEST_F(GeocentricTest, ConversionIsMadeOnceAndKept) {
  qvn::ObjectRecord cs = object(6378249.145, 0.006803511282849);
  PJ* first = qvn::geocentric_setup(&cs, qvn::Figure::kDefined);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cs.projection.geocentric[0], first);
  EXPECT_EQ(qvn::geocentric_setup(&cs, qvn::Figure::kDefined), first);
  PJ* wgs84 = qvn::geocentric_setup(&cs, qvn::Figure::kWgs84);
  EXPECT_NE(wgs84, first);
  EXPECT_EQ(cs.projection.geocentric[1], wgs84);
  forget(cs);
}

TEST_F(GeocentricTest, ConvertsLikeProjAndFailsOnlyBeyondAPole) {
  // This is the eccentricity squared of WGS84, so the reference below works on the same ellipsoid.
  qvn::ObjectRecord cs = object(6378137, 0.0066943799901413165);
  PJ* cart = qvn::geocentric_setup(&cs, qvn::Figure::kDefined);
  const qvntest::ReferenceOperation reference("+proj=cart +ellps=WGS84");
  struct Case {
    double lon, lat, h;
    bool converts;
  };
  // The first failing latitude is only 1e-12 radians beyond the pole, while the exact double of
  // -pi/2 converts, so the limit has no slack.
  const std::vector<Case> cases = {
      {0.3, 0.8, 120, true},          {-3.1, -1.5707963267948966, 0, true},
      {10.5, 0.4, 10, true},          {-25, 0.4, 10, true},  // whole turns beyond PROJ's limit
      {0.3, 1.5707963267958966, 0, false}, {0.3, -2.0, 0, false},
      {0.3, NAN, 0, false},           {INFINITY, 0.4, 0, false}, {0.3, 0.4, NAN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lon);
    double x = c.lon, y = c.lat, z = c.h;
    ASSERT_EQ(qvn::geodetic_to_geocentric(cart, &x, &y, &z), c.converts);
    if (!c.converts) {
      // Bits are compared because a row may hold a NaN, which EXPECT_EQ on doubles would report as
      // different from itself.
      EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(c.lon));
      EXPECT_EQ(std::bit_cast<uint64_t>(y), std::bit_cast<uint64_t>(c.lat));
      EXPECT_EQ(std::bit_cast<uint64_t>(z), std::bit_cast<uint64_t>(c.h));
      continue;
    }
    // PROJ gets the longitude reduced to within half a turn, since it refuses the large ones that
    // the module must accept: 10.5 becomes 10.5 - 4 * pi, about -2.066.
    const PJ_COORD r = reference.trans(PJ_FWD, proj_coord(std::remainder(c.lon, 2 * M_PI), c.lat, c.h, 0));
    EXPECT_NEAR(x, r.xyz.x, 1e-6);
    EXPECT_NEAR(y, r.xyz.y, 1e-6);
    EXPECT_NEAR(z, r.xyz.z, 1e-6);
    // Converts the results back in place. The longitude returns in its reduced form, so -25 is
    // expected back as about 0.133.
    ASSERT_TRUE(qvn::geocentric_to_geodetic(cart, &x, &y, &z));
    EXPECT_NEAR(x, std::remainder(c.lon, 2 * M_PI), 1e-11);
    EXPECT_NEAR(y, c.lat, 1e-11);
    EXPECT_NEAR(z, c.h, 1e-6);
  }
  // Back from X, Y, Z only a NaN or an infinity fails, and leaves the point as it was.
  for (const std::array<double, 3>& p : std::vector<std::array<double, 3>>{
           {4e6, NAN, 4e6}, {INFINITY, 1e6, 4e6}, {4e6, 1e6, NAN}}) {
    double x = p[0], y = p[1], z = p[2];
    EXPECT_FALSE(qvn::geocentric_to_geodetic(cart, &x, &y, &z));
    EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(p[0]));
  }
  // Comes last, because cart is one of the conversions kept in this record and is used up to here.
  forget(cs);
}

}  // namespace
