// The transform service's edges through the loaded module: calls without points,
// missing values, how per-point failures end or mark, grid-shift datums, the
// same-datum test, the scratch heights and the set-up refusals, with what the
// arrays and both objects' error codes hold afterwards.
#include <gtest/gtest.h>
#include <proj.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "qvncart_host.hpp"
#include "support/definition_session.hpp"
#include "support/reference_proj.hpp"

namespace {

constexpr double kDeg = M_PI / 180;
constexpr uint64_t kMissing = std::bit_cast<uint64_t>(qvn::kMissingValue);
const char* const kWgs84 = "+proj=latlong +datum=WGS84";
const char* const kUtm32 = "+proj=utm +zone=32 +datum=WGS84";

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// Points as three arrays, with the heights optional at the call.
struct Arrays {
  std::vector<double> x, y, z;
  explicit Arrays(const std::vector<std::array<double, 3>>& points) {
    for (const auto& p : points) {
      x.push_back(p[0]);
      y.push_back(p[1]);
      z.push_back(p[2]);
    }
  }
  int32_t count() const { return int32_t(x.size()); }
};

// PROJ's own forward operation for a definition, in the reference.
class ProjForward {
 public:
  explicit ProjForward(const char* definition) : operation_(definition) {}
  PJ_COORD operator()(double x, double y, double z) const {
    return operation_.trans(PJ_FWD, proj_coord(x, y, z, 0));
  }

 private:
  qvntest::ReferenceOperation operation_;
};

class TransformEdges : public ::testing::Test {
 protected:
  void TearDown() override {
    // The objects are all that may be left; with them given back nothing remains.
    for (qvn::CoordSystem* cs : objects) session.release(cs);
    EXPECT_EQ(session.host.live_blocks(), 0u);
  }

  qvn::CoordSystem* make(const std::string& definition) {
    const qvntest::Created made = session.create(definition.c_str());
    EXPECT_NE(made.cs, nullptr) << definition << ": " << made.error;
    if (made.cs != nullptr) objects.push_back(made.cs);
    return made.cs;
  }

  int32_t run(qvn::CoordSystem* src, qvn::CoordSystem* dst, Arrays& a, bool with_z = true, int32_t count = -1) {
    return session.module->transform(src, dst, count < 0 ? a.count() : count, 0, a.x.data(), a.y.data(),
                                     with_z ? a.z.data() : nullptr);
  }

  uint64_t allocations_during(const std::function<void()>& f) {
    const uint64_t before = session.host.allocation_count();
    f();
    return session.host.allocation_count() - before;
  }

  qvntest::DefinitionSession session;
  std::vector<qvn::CoordSystem*> objects;
};

TEST_F(TransformEdges, WithoutPointsOnlyTheChecksThatNeedNoPointApply) {
  struct Case {
    const char* src;
    const char* dst;
    bool with_z;
    int32_t result, src_error, dst_error;
  };
  const std::vector<Case> cases = {
      {"+proj=geocent +datum=WGS84", kWgs84, false, qvn::kGeocentricSetup, qvn::kGeocentricSetup, 0},
      {kWgs84, "+proj=geocent +datum=WGS84", false, qvn::kGeocentricSetup, 0, qvn::kGeocentricSetup},
      {"+proj=chamb +lat_1=10 +lon_1=0 +lat_2=20 +lon_2=10 +lat_3=0 +lon_3=20 +ellps=WGS84", kWgs84, true,
       qvn::kNoConvergenceOrNoInverse, qvn::kNoConvergenceOrNoInverse, 0},
      {"+proj=geocent +datum=WGS84", kUtm32, true, 0, 0, 0},
      {kWgs84, "+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", false, 0, 0, 0},
      {kUtm32, kUtm32, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " -> " + c.dst);
    qvn::CoordSystem* src = make(c.src);
    qvn::CoordSystem* dst = make(c.dst);
    src->error = dst->error = 99;  // what an earlier call might have left
    Arrays a({{1.5, 2.5, 3.5}});
    uint64_t allocations = 0;
    int32_t result = 0;
    allocations = allocations_during([&] { result = run(src, dst, a, c.with_z, 0); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(src->error, c.src_error);
    EXPECT_EQ(dst->error, c.dst_error);
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(a.x[0], 1.5);
    EXPECT_EQ(a.y[0], 2.5);
    EXPECT_EQ(a.z[0], 3.5);
  }
}

// With one point the stride says nothing about where anything is, so a host may pass
// any: every step reaches that point and never steps past it (the sanitizer build
// catches an address formed beyond the arrays). Heights are given, as the scratch
// ones would be count * stride doubles.
TEST_F(TransformEdges, OnePointTakesAnyStride) {
  struct Case {
    const char* src;
    const char* dst;
    std::array<double, 3> in;
  };
  const std::vector<Case> cases = {
      {kUtm32, "+proj=utm +zone=33 +ellps=clrk66 +towgs84=-8,160,176 +pm=1", {500000, 5300000, 10}},
      {"+proj=geocent +datum=potsdam", "+proj=latlong +datum=WGS84 +lon_wrap=180", {4e6, 7e5, 4.9e6}},
      {kWgs84, "+proj=geocent +datum=WGS84 +units=km", {0.2, 0.7, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " -> " + c.dst);
    qvn::CoordSystem* src = make(c.src);
    qvn::CoordSystem* dst = make(c.dst);
    Arrays expected({c.in});
    ASSERT_EQ(run(src, dst, expected), 0);
    for (const int32_t stride : {0x0FFFFFFF, INT32_MAX}) {
      Arrays a({c.in});
      EXPECT_EQ(session.module->transform(src, dst, 1, stride, a.x.data(), a.y.data(), a.z.data()), 0) << stride;
      EXPECT_EQ(a.x, expected.x) << stride;
      EXPECT_EQ(a.y, expected.y) << stride;
      EXPECT_EQ(a.z, expected.z) << stride;
    }
  }
}

TEST_F(TransformEdges, MissingPointsComeBackBitForBit) {
  qvn::CoordSystem* src = make("+proj=utm +zone=33 +datum=potsdam");
  qvn::CoordSystem* dst = make("+proj=lcc +lat_1=37 +lat_2=41 +lon_0=24 +datum=GGRS87 +pm=paris");
  const std::vector<double> nans = {std::nan(""), -std::nan("5"), std::bit_cast<double>(kMissing),
                                    std::bit_cast<double>(0x7FF0000000000001ull)};
  for (const bool with_z : {true, false}) {
    Arrays a({{nans[0], 7.25, -1}, {400000, 5800000, 10}, {nans[1], -1e300, 2}, {nans[2], 3, 3},
              {nans[3], std::nan("9"), 4}});
    const Arrays before = a;
    ASSERT_EQ(run(src, dst, a, with_z), 0);
    for (size_t i : {0u, 2u, 3u, 4u}) {
      EXPECT_EQ(bits(a.x[i]), bits(before.x[i])) << i;
      EXPECT_EQ(bits(a.y[i]), bits(before.y[i])) << i;
      EXPECT_EQ(bits(a.z[i]), bits(before.z[i])) << i;
    }
    EXPECT_NE(a.x[1], before.x[1]);  // the one real point was converted
  }
}

// A number in x with no number in y (or an infinity in x) is refused at the source,
// and a height that is no number where a datum shift needs one: among other points
// each comes back as the module's missing value.
TEST_F(TransformEdges, PointsThatAreNoPlaceAreMarkedAmongOthers) {
  struct Case {
    const char* src;
    const char* dst;
    std::array<double, 3> point;
  };
  const std::vector<Case> cases = {
      {kWgs84, "+proj=latlong +datum=potsdam", {0.2, NAN, 0}},
      {kWgs84, "+proj=latlong +datum=potsdam", {INFINITY, 0.7, 0}},
      {kWgs84, "+proj=latlong +datum=potsdam", {0.2, 0.7, NAN}},
      {"+proj=geocent +datum=WGS84", kWgs84, {4e6, NAN, 4.9e6}},
      {kWgs84, "+proj=geocent +datum=WGS84", {0.2, NAN, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " -> " + c.dst);
    qvn::CoordSystem* src = make(c.src);
    qvn::CoordSystem* dst = make(c.dst);
    Arrays a({c.point, {0.2, 0.7, 0}});
    if (std::string(c.src).find("geocent") != std::string::npos) a.x[1] = 4e6, a.y[1] = 7e5, a.z[1] = 4.9e6;
    EXPECT_EQ(run(src, dst, a), 0);
    EXPECT_EQ(bits(a.x[0]), kMissing);
    EXPECT_EQ(bits(a.y[0]), kMissing);
    EXPECT_TRUE(std::isfinite(a.x[1]) && std::isfinite(a.y[1]));
  }
}

// A towgs84 value that reads as no number is kept as it read: the objects are made,
// and every point that its shift reaches comes back marked, on either side of the
// shift and with or without heights, never as a number made from a NaN.
TEST_F(TransformEdges, ShiftByAParameterThatIsNoNumberMarksThePoints) {
  for (const char* towgs84 : {"abc", ",1,2", "1,2,3,x", "1,2,3,0,0,0,abc"}) {
    const std::string bad = std::string("+proj=latlong +ellps=intl +towgs84=") + towgs84;
    for (const auto& [src, dst] : {std::pair{bad, std::string(kUtm32)}, std::pair{std::string(kWgs84), bad}}) {
      SCOPED_TRACE(src + " -> " + dst);
      qvn::CoordSystem* from = make(src);
      qvn::CoordSystem* to = make(dst);
      for (const bool with_z : {true, false}) {
        for (const int32_t count : {1, 2}) {
          Arrays a({{10 * kDeg, 52 * kDeg, 0}, {-3 * kDeg, 40 * kDeg, 100}});
          EXPECT_EQ(run(from, to, a, with_z, count), 0);
          for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(bits(a.x[i]), kMissing) << i;
            EXPECT_EQ(bits(a.y[i]), kMissing) << i;
          }
        }
      }
    }
  }
}

// A point beyond the pole going into a projection: alone it ends the call, among
// others it is marked and the call goes on.
TEST_F(TransformEdges, TransientFailureEndsASinglePointAndMarksOneOfMany) {
  qvn::CoordSystem* src = make(kWgs84);
  qvn::CoordSystem* dst = make(kUtm32);
  Arrays one({{9 * kDeg, 1.6, 0}});
  EXPECT_EQ(run(src, dst, one), qvn::kCoordinateOutOfRange);
  EXPECT_EQ(dst->error, qvn::kCoordinateOutOfRange);
  EXPECT_EQ(one.x[0], 9 * kDeg);  // left as the stage found it
  EXPECT_EQ(one.y[0], 1.6);

  Arrays three({{9 * kDeg, 48 * kDeg, 0}, {9 * kDeg, 1.6, 5}, {10 * kDeg, 50 * kDeg, 0}});
  EXPECT_EQ(run(src, dst, three), 0);
  EXPECT_EQ(dst->error, 0);
  EXPECT_NEAR(three.x[0], 500000, 1e-6);
  EXPECT_EQ(bits(three.x[1]), kMissing);
  EXPECT_EQ(bits(three.y[1]), kMissing);
  EXPECT_EQ(three.z[1], 5);
  EXPECT_GT(three.y[2], 5e6);

  // The last point marked: its code stays in the object, the call still returns 0.
  Arrays last({{9 * kDeg, 48 * kDeg, 0}, {9 * kDeg, -1.6, 0}});
  EXPECT_EQ(run(src, dst, last), 0);
  EXPECT_EQ(dst->error, qvn::kCoordinateOutOfRange);
  EXPECT_EQ(bits(last.y[1]), kMissing);
}

TEST_F(TransformEdges, TransientFailureOnTheLastSourcePointIsMarked) {
  qvn::CoordSystem* src = make(kUtm32);
  qvn::CoordSystem* dst = make(kWgs84);
  Arrays a({{500000, 5300000, 0}, {1e8, 5e6, 0}});
  EXPECT_EQ(run(src, dst, a), 0);
  EXPECT_EQ(src->error, qvn::kNoConvergenceOrNoInverse);
  EXPECT_NEAR(a.x[0], 9 * kDeg, 1e-9);
  EXPECT_EQ(bits(a.x[1]), kMissing);
  EXPECT_EQ(bits(a.y[1]), kMissing);
}

// A forward step of the test's own behind the destination, failing with a chosen
// code on the third of five points.
int32_t g_failing_code = 0;
int32_t g_calls = 0;
qvn::XY scripted_forward(qvn::XY point, qvn::CoordSystem* cs) {
  cs->error = ++g_calls == 3 ? g_failing_code : 0;
  if (cs->error != 0) return {std::bit_cast<double>(kMissing), std::bit_cast<double>(kMissing)};
  return {point.x * 1000, point.y * 1000};
}

TEST_F(TransformEdges, PerPointPolicyDecidesByCodeAndCount) {
  qvn::CoordSystem* src = make(kWgs84);
  qvn::CoordSystem* dst = make(kUtm32);
  dst->forward = scripted_forward;
  struct Case {
    int32_t code;
    bool marks;  // else the call ends with the code
  };
  const std::vector<Case> cases = {
      {qvn::kDomainError, true}, {qvn::kRangeError, true},  {qvn::kOutsideDomain, true},
      {qvn::kGridShift, true},   {qvn::kNumberUnreadableOrNoLat0, false}, {qvn::kGeocentricSetup, false},
      {-99, false},              {qvn::kSymmetricParallels, false}, {qvn::kBadNumber, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    g_failing_code = c.code;
    g_calls = 0;
    Arrays a({{1, 0.1, 0}, {2, 0.2, 0}, {3, 0.3, 0}, {4, 0.4, 0}, {5, 0.5, 0}});
    const int32_t result = run(src, dst, a);
    if (c.marks) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(dst->error, 0);  // cleared again by the last point's step
      EXPECT_EQ(bits(a.x[2]), kMissing);
      EXPECT_EQ(a.x[4], 5000);
    } else {
      EXPECT_EQ(result, c.code);
      EXPECT_EQ(dst->error, c.code);
      EXPECT_EQ(a.x[1], 2000);  // the points before were converted
      for (size_t i = 2; i < 5; ++i) EXPECT_EQ(a.x[i], double(i + 1)) << i;  // the rest untouched
    }
  }
  // One point: domain and range errors still only mark it; a transient code ends.
  for (const Case& c : std::vector<Case>{{qvn::kDomainError, true}, {qvn::kRangeError, true},
                                         {qvn::kOutsideDomain, false}}) {
    g_failing_code = c.code;
    g_calls = 2;
    Arrays a({{1, 0.1, 0}});
    EXPECT_EQ(run(src, dst, a), c.marks ? 0 : c.code) << c.code;
    EXPECT_EQ(bits(a.x[0]) == kMissing, c.marks) << c.code;
  }
}

TEST_F(TransformEdges, GridShiftDatumIsTakenAsWgs84) {
  qvn::CoordSystem* nad27 = make("+proj=latlong +datum=NAD27");
  qvn::CoordSystem* wgs84 = make(kWgs84);
  Arrays a({{-100 * kDeg, 40 * kDeg, 0}, {-75 * kDeg, 45 * kDeg, 10}, {-120 * kDeg, 35 * kDeg, 0}});
  const Arrays before = a;
  uint64_t allocations = allocations_during([&] { EXPECT_EQ(run(nad27, wgs84, a), 0); });
  EXPECT_EQ(allocations, 5u);  // the list and its four records, no heights needed
  EXPECT_EQ(a.x, before.x);
  EXPECT_EQ(a.y, before.y);
  EXPECT_EQ(a.z, before.z);
  ASSERT_EQ(nad27->grid_count, 4);
  EXPECT_STREQ(nad27->grid_list[0]->name, "conus");
  EXPECT_STREQ(nad27->grid_list[3]->name, "ntv1_can.dat");
  EXPECT_EQ(nad27->error, 0);
  EXPECT_EQ(wgs84->error, 0);

  // The second call reuses the list.
  qvn::GridRecord** list = nad27->grid_list;
  allocations = allocations_during([&] { EXPECT_EQ(run(nad27, wgs84, a), 0); });
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(nad27->grid_list, list);

  // Into the destination's grid datum the other way: nothing moves either.
  allocations = allocations_during([&] { EXPECT_EQ(run(wgs84, nad27, a, false), 0); });
  EXPECT_EQ(allocations, 1u);  // the scratch heights only
  EXPECT_EQ(a.x, before.x);
}

TEST_F(TransformEdges, GridShiftUsesTheWgs84FigureOnItsFarSide) {
  qvn::CoordSystem* nad27 = make("+proj=latlong +datum=NAD27");
  qvn::CoordSystem* potsdam = make("+proj=latlong +datum=potsdam");
  const ProjForward pipeline(
      "+proj=pipeline +step +proj=cart +a=6378137 +es=0.0066943799901413165 +step +inv "
      "+proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=0.202 +ry=0.045 +rz=-2.455 +s=6.7 "
      "+convention=position_vector +step +inv +proj=cart +ellps=bessel");
  Arrays a({{-100 * kDeg, 40 * kDeg, 0}, {-75 * kDeg, 45 * kDeg, 100}});
  const Arrays before = a;
  EXPECT_EQ(run(nad27, potsdam, a), 0);
  for (int i = 0; i < a.count(); ++i) {
    const PJ_COORD r = pipeline(before.x[i], before.y[i], before.z[i]);
    EXPECT_NEAR(a.x[i], r.lpz.lam, 1e-11);
    EXPECT_NEAR(a.y[i], r.lpz.phi, 1e-11);
    EXPECT_NEAR(a.z[i], r.lpz.z, 1e-6);
  }
}

TEST_F(TransformEdges, GridListIsBuiltWithoutPointsAndNotForTheSameGrids) {
  qvn::CoordSystem* a1 = make("+proj=latlong +ellps=clrk66 +nadgrids=@alaska,conus");
  qvn::CoordSystem* a2 = make("+proj=latlong +ellps=clrk66 +nadgrids=@alaska,conus");
  qvn::CoordSystem* b = make("+proj=latlong +ellps=clrk66 +nadgrids=ntv1_can.dat");
  Arrays p({{0.1, 0.2, 0}});
  EXPECT_EQ(run(a1, a2, p, true, 0), 0);  // same grids: no datum stage at all
  EXPECT_EQ(a1->grid_list, nullptr);
  EXPECT_EQ(a2->grid_list, nullptr);
  EXPECT_EQ(run(a1, b, p, true, 0), 0);   // zero points, and still both lists
  EXPECT_EQ(a1->grid_count, 2);
  EXPECT_EQ(b->grid_count, 1);
  const Arrays before = p;
  EXPECT_EQ(run(b, a1, p), 0);            // both report -38; WGS84 on both sides
  EXPECT_EQ(p.x, before.x);
  EXPECT_EQ(p.y, before.y);
  EXPECT_EQ(p.z, before.z);
}

TEST_F(TransformEdges, TooLongGridNameLeavesTheListUnbuilt) {
  qvn::CoordSystem* grid = make("+proj=latlong +ellps=clrk66 +nadgrids=@" + std::string(128, 'g'));
  qvn::CoordSystem* wgs84 = make(kWgs84);
  Arrays p({{0.1, 0.2, 0}});
  EXPECT_EQ(run(grid, wgs84, p), 0);
  EXPECT_EQ(grid->grid_list, nullptr);
  EXPECT_EQ(p.x[0], 0.1);
}

// Whether the datum stage goes past the same-datum test shows in the scratch
// heights it takes when the caller gives none.
TEST_F(TransformEdges, SameDatumTest) {
  struct Case {
    const char* src;
    const char* dst;
    bool shifts;
  };
  const std::vector<Case> cases = {
      {"+proj=latlong +a=6378137 +es=0.006694380004 +towgs84=1,2,3",
       "+proj=latlong +a=6378137 +es=0.006694380044 +towgs84=1,2,3", false},  // 4e-11 apart
      {"+proj=latlong +a=6378137 +es=0.006694380004 +towgs84=1,2,3",
       "+proj=latlong +a=6378137 +es=0.006694380064 +towgs84=1,2,3", true},   // 6e-11 apart
      {"+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", "+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", false},
      {"+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", "+proj=latlong +ellps=clrk66 +towgs84=-8,160,177", true},
      {"+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", "+proj=latlong +ellps=clrk80 +towgs84=-8,160,176", true},
      {"+proj=latlong +datum=potsdam", "+proj=latlong +ellps=bessel +towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7", false},
      {"+proj=latlong +datum=potsdam", "+proj=latlong +ellps=bessel +towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.8", true},
      {"+proj=latlong +ellps=clrk66", "+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", false},  // unknown datum
      {"+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", "+proj=latlong +ellps=bessel", false},
      {kWgs84, "+proj=latlong +datum=NAD83", false},  // both recognised as WGS84
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " -> " + c.dst);
    qvn::CoordSystem* src = make(c.src);
    qvn::CoordSystem* dst = make(c.dst);
    Arrays a({{0.2, 0.7, 0}});
    const Arrays before = a;
    int32_t result = -1;
    EXPECT_EQ(allocations_during([&] { result = run(src, dst, a, false); }), c.shifts ? 1u : 0u);
    EXPECT_EQ(result, 0);
    if (!c.shifts) {
      EXPECT_EQ(a.x, before.x);
      EXPECT_EQ(a.y, before.y);
    }
  }
}

TEST_F(TransformEdges, ScratchHeightsAreGivenBackOnEveryWayOut) {
  struct Case {
    const char* src;
    const char* dst;
    int32_t result;
  };
  const std::vector<Case> cases = {
      {"+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", kWgs84, 0},
      {"+proj=latlong +towgs84=1,2,3", kWgs84, qvn::kGeocentricSetup},  // no figure on the source side
      {kWgs84, "+proj=latlong +towgs84=1,2,3", qvn::kGeocentricSetup},  // nor on the destination side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " -> " + c.dst);
    qvn::CoordSystem* src = make(c.src);
    qvn::CoordSystem* dst = make(c.dst);
    Arrays a({{0.2, 0.7, 0}, {0.3, 0.1, 0}});
    const size_t live = session.host.live_blocks();
    int32_t result = -1;
    EXPECT_EQ(allocations_during([&] { result = run(src, dst, a, false); }), 1u);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(session.host.live_blocks(), live);
    EXPECT_EQ(src->error, 0);  // the datum stage's set-up refusals name no object
    EXPECT_EQ(dst->error, 0);
  }
}

TEST_F(TransformEdges, DestinationSideRefusalLeavesThePointsGeocentricAndShifted) {
  qvn::CoordSystem* src = make(kWgs84);
  qvn::CoordSystem* dst = make("+proj=latlong +towgs84=1,2,3");
  const ProjForward cart("+proj=cart +ellps=WGS84");
  Arrays a({{0.2, 0.7, 10}});
  const PJ_COORD r = cart(0.2, 0.7, 10);
  EXPECT_EQ(run(src, dst, a), qvn::kGeocentricSetup);
  EXPECT_NEAR(a.x[0], r.xyz.x - 1, 1e-6);
  EXPECT_NEAR(a.y[0], r.xyz.y - 2, 1e-6);
  EXPECT_NEAR(a.z[0], r.xyz.z - 3, 1e-6);
}

// Without host memory for the scratch heights no point is shifted at all: the call
// ends with the code that says so, and nothing is half done.
TEST_F(TransformEdges, NoMemoryForScratchHeightsEndsBeforeAnyShift) {
  qvn::CoordSystem* src = make("+proj=utm +zone=32 +ellps=clrk66 +towgs84=-8,160,176");
  qvn::CoordSystem* dst = make(kWgs84);
  Arrays a({{500000, 5300000, 0}, {600000, 5400000, 0}});
  session.host.fail_allocation_at(1);
  EXPECT_EQ(run(src, dst, a, false), qvn::kNoScratchMemory);
  session.host.fail_allocation_at(0);
  EXPECT_NEAR(a.x[0], 9 * kDeg, 1e-9);  // the source stage had run, nothing after it
  EXPECT_EQ(src->error, 0);
  EXPECT_EQ(dst->error, 0);
  Arrays again({{500000, 5300000, 0}, {600000, 5400000, 0}});
  Arrays with_heights = again;
  EXPECT_EQ(run(src, dst, again, false), 0);
  EXPECT_EQ(run(src, dst, with_heights, true), 0);
  EXPECT_EQ(again.x, with_heights.x);
  EXPECT_EQ(again.y, with_heights.y);
}

// The scratch heights reach the last point's place and no further: one point with
// a stride of 2^29 + 1 doubles (a block of 4 GiB by count times stride) takes one
// height, and two points 2^20 doubles apart take 2^20 + 1 of them.
TEST_F(TransformEdges, ScratchHeightsEndAtTheLastPoint) {
  qvn::CoordSystem* src = make("+proj=latlong +datum=potsdam");
  qvn::CoordSystem* dst = make(kWgs84);
  struct Case {
    int32_t count, stride;
    size_t bytes;
  };
  for (const Case c : {Case{1, 536870913, 8}, Case{2, 1 << 20, ((1u << 20) + 1) * 8}}) {
    SCOPED_TRACE(c.stride);
    std::vector<double> x(size_t(c.count - 1) * c.stride + 1, 0.0), y = x;
    for (int32_t i = 0; i < c.count; ++i) x[size_t(i) * c.stride] = 0.2, y[size_t(i) * c.stride] = 0.9;
    session.host.clear_calls();
    EXPECT_EQ(session.module->transform(src, dst, c.count, c.stride, x.data(), y.data(), nullptr), 0);
    std::vector<int64_t> sizes;
    for (const qvnhost::Call& call : session.host.calls())
      if (call.vector == qvnhost::kMemoryVector && call.routine == qvnhost::kAllocRoutine)
        sizes.push_back(call.args[1]);
    EXPECT_EQ(sizes, std::vector<int64_t>{int64_t(c.bytes)});
    Arrays expected({{0.2, 0.9, 0}});
    ASSERT_EQ(run(src, dst, expected, false), 0);
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(bits(x[size_t(i) * c.stride]), bits(expected.x[0])) << i;
      EXPECT_EQ(bits(y[size_t(i) * c.stride]), bits(expected.y[0])) << i;
    }
  }
}

TEST_F(TransformEdges, GeocentricEndsNeedHeightsAndAFigure) {
  struct Case {
    const char* src;
    const char* dst;
    bool with_z;
    int32_t src_error, dst_error;
    std::array<double, 3> in, out;
  };
  const std::vector<Case> cases = {
      // Destination without heights: the points have been offset already.
      {kWgs84, "+proj=geocent +datum=WGS84 +pm=1", false, 0, qvn::kGeocentricSetup, {0.2, 0.7, 3},
       {0.2 - 1 * kDeg, 0.7, 3}},
      // No figure: refused at the set-up, the source after its unit scaling (of all three).
      {"+proj=geocent +units=km", kWgs84, true, qvn::kGeocentricSetup, 0, {6, 1, 0.5}, {6000, 1000, 500}},
      {kWgs84, "+proj=geocent +pm=1", true, 0, qvn::kGeocentricSetup, {0.2, 0.7, 3}, {0.2 - 1 * kDeg, 0.7, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " -> " + c.dst);
    qvn::CoordSystem* src = make(c.src);
    qvn::CoordSystem* dst = make(c.dst);
    Arrays a({c.in});
    EXPECT_EQ(run(src, dst, a, c.with_z), qvn::kGeocentricSetup);
    EXPECT_EQ(src->error, c.src_error);
    EXPECT_EQ(dst->error, c.dst_error);
    EXPECT_NEAR(a.x[0], c.out[0], 1e-12);
    EXPECT_NEAR(a.y[0], c.out[1], 1e-12);
    EXPECT_NEAR(a.z[0], c.out[2], 1e-12);
  }
}

// Geocentric destination without heights after a real datum shift: the points
// arrive shifted (as PROJ shifts them) and offset, and stay so.
TEST_F(TransformEdges, GeocentricDestinationWithoutHeightsEndsAfterTheShift) {
  qvn::CoordSystem* src = make("+proj=latlong +datum=potsdam");
  qvn::CoordSystem* dst = make("+proj=geocent +datum=WGS84 +pm=paris");
  const ProjForward pipeline(
      "+proj=pipeline +step +proj=cart +ellps=bessel +step +proj=helmert +x=598.1 +y=73.7 "
      "+z=418.2 +rx=0.202 +ry=0.045 +rz=-2.455 +s=6.7 +convention=position_vector "
      "+step +inv +proj=cart +ellps=WGS84 +step +proj=longlat +ellps=WGS84 +pm=paris");
  Arrays a({{0.2, 0.7, 0}});
  const PJ_COORD r = pipeline(0.2, 0.7, 0);
  EXPECT_EQ(run(src, dst, a, false), qvn::kGeocentricSetup);
  EXPECT_EQ(dst->error, qvn::kGeocentricSetup);
  EXPECT_NEAR(a.x[0], r.lpz.lam, 1e-11);
  EXPECT_NEAR(a.y[0], r.lpz.phi, 1e-11);
}

TEST_F(TransformEdges, GeocentricDestinationMarksAPointBeyondThePoleWithoutACode) {
  qvn::CoordSystem* src = make(kWgs84);
  qvn::CoordSystem* dst = make("+proj=geocent +datum=WGS84");
  Arrays a({{0.2, 1.6, 0}, {0.2, 0.7, 0}});
  EXPECT_EQ(run(src, dst, a), 0);
  EXPECT_EQ(dst->error, 0);
  EXPECT_EQ(bits(a.x[0]), kMissing);
  EXPECT_EQ(bits(a.y[0]), kMissing);
  EXPECT_GT(a.x[1], 4e6);
}

TEST_F(TransformEdges, LongitudeWrapsAboutItsCentreBothEndsIncluded) {
  qvn::CoordSystem* src = make(kWgs84);
  qvn::CoordSystem* dst = make("+proj=latlong +datum=WGS84 +lon_wrap=180");
  const double half_turn = 3.141592653589793, two_pi = 6.283185307179586;
  const double c = dst->lon_wrap_center;
  struct Case {
    double in, out;
  };
  const std::vector<Case> cases = {
      {-3, -3 + two_pi}, {1, 1}, {6, 6}, {6 + two_pi, 6}, {-7, -7 + 2 * two_pi},
      {c - half_turn, c - half_turn}, {c + half_turn, c + half_turn},  // both ends stay
  };
  for (const Case& k : cases) {
    Arrays a({{k.in, 0.5, 0}});
    EXPECT_EQ(run(src, dst, a), 0);
    EXPECT_DOUBLE_EQ(a.x[0], k.out) << k.in;
    EXPECT_EQ(a.y[0], 0.5);
  }
  // Far from the centre the longitude still comes back into range, and at once.
  for (const double far : {1e6, -1e12, 1e300}) {
    Arrays a({{far, 0.5, 0}});
    EXPECT_EQ(run(src, dst, a), 0);
    EXPECT_GE(a.x[0], 0) << far;
    EXPECT_LE(a.x[0], two_pi) << far;
  }
  // An infinite longitude is no place: it is refused before any wrap.
  Arrays inf({{INFINITY, 0.5, 0}});
  EXPECT_EQ(run(src, dst, inf), qvn::kCoordinateOutOfRange);
  EXPECT_EQ(inf.x[0], INFINITY);
}

// Centres so large that a double near them has no room for a fraction of a turn:
// the wrap still ends, with the longitude in range (the centre itself is the only
// value there) and a number, also where longitude minus centre overflows.
TEST_F(TransformEdges, LongitudeWrapEndsAboutAHugeCentre) {
  qvn::CoordSystem* src = make(kWgs84);
  struct Case {
    const char* wrap;  // 1.5 * 2^56 rad (spacing 16 there), and 1e308 rad
    double scale, offset;  // the longitude is scale * centre + offset
  };
  const std::vector<Case> cases = {
      {"+lon_wrap=108086391056891904r", 1, -32}, {"+lon_wrap=108086391056891904r", 1, 48},
      {"+lon_wrap=108086391056891904r", 1, -1e4}, {"+lon_wrap=1e308r", 1, -1e308},
      {"+lon_wrap=1e308r", -1, 0},  // longitude minus centre is -infinity
  };
  for (const Case& k : cases) {
    qvn::CoordSystem* dst = make(std::string(kWgs84) + " " + k.wrap);
    const double c = dst->lon_wrap_center;
    Arrays a({{k.scale * c + k.offset, 0.5, 0}});
    EXPECT_EQ(run(src, dst, a), 0);
    EXPECT_EQ(a.x[0], c) << k.wrap << " " << k.scale << " " << k.offset;
  }
}

TEST_F(TransformEdges, SameDefinitionGoesThereAndBack) {
  qvn::CoordSystem* a = make("+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=clrk66 +units=us-ft");
  qvn::CoordSystem* b = make("+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=clrk66 +units=us-ft");
  Arrays p({{1e6, 2e6, 5}, {-3e6, 4e5, 0}});
  const Arrays before = p;
  EXPECT_EQ(run(a, b, p), 0);
  for (int i = 0; i < p.count(); ++i) {
    EXPECT_NEAR(p.x[i], before.x[i], 1e-6);
    EXPECT_NEAR(p.y[i], before.y[i], 1e-6);
    EXPECT_EQ(p.z[i], before.z[i]);
  }
}

}  // namespace
