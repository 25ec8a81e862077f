// Math errors inside PROJ's own mathematics reach the host: the module's PROJ calls
// the module's checked arcsine and arccosine, so a point that takes one of them out of
// its domain raises the invalid-operation exception through the host raise routine,
// in the middle of a transform. The host's guard catches it; what the call leaves
// behind is what it had done by then, and the objects stay usable.
#include <gtest/gtest.h>
#include <proj.h>

#include <bit>
#include <cmath>
#include <vector>

#include "support/hardening_support.hpp"
#include "support/reference_proj.hpp"

namespace {

constexpr uint32_t kInvalidOperation = 0xC0000090u, kInvalidArgument = 0x444F4DF1u;

struct RaisingPoint {
  const char* name;
  const char* projected;  // the source, inverse-projected point by point
  const char* geographic;
  double x, y;            // metres: a point whose inverse raises
  double good_x, good_y;  // a point whose inverse does not
  bool proj_has_result;   // whether PROJ itself (the reference, unrouted) gives a finite answer
};

// bipc's inverse takes the arccosine of a NaN and goes on to a finite (and, for this
// forward image of (-110, -20) degrees, wrong) answer; hammer's inverse beyond its disc
// takes the arcsine of a NaN; cea's inverse a northing past the pole's and tcea's an
// easting past the rim take the arcsine of more than 1.
const RaisingPoint kRaising[] = {
    {"bipc", "+proj=bipc +R=6370997", "+proj=latlong +R=6370997", 0, 7690374.5108654974, -3000000, 1000000,
     true},
    {"hammer", "+proj=hammer +W=0.5 +M=-2 +R=6370997", "+proj=latlong +R=6370997", -31315690.352390341,
     -2229752.0410122625, 1000000, 2000000, false},
    {"cea", "+proj=cea +ellps=WGS84", "+proj=latlong +ellps=WGS84", 0, 6363886, 1000000, 2000000, false},
    {"tcea", "+proj=tcea +R=6370997", "+proj=latlong +R=6370997", 6370998, 0, 6370997, 0, false},
};

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// PROJ's own inverse, in the reference of support/reference_proj.hpp.
PJ_COORD proj_inverse(const char* definition, double x, double y) {
  return qvntest::ReferenceOperation(definition).trans(PJ_INV, proj_coord(x, y, 0, 0));
}

class DependencyMath : public ::testing::TestWithParam<RaisingPoint> {};

TEST_P(DependencyMath, RaiseEndsTheTransformAndLeavesWhatWasDone) {
  const RaisingPoint& row = GetParam();
  const PJ_COORD unrouted = proj_inverse(row.projected, row.x, row.y);
  EXPECT_EQ(std::isfinite(unrouted.lp.lam) && std::isfinite(unrouted.lp.phi), row.proj_has_result);

  qvntest::DefinitionSession session;
  qvntest::ObjectLedger ledger(session);
  qvn::CoordSystem* src = ledger.keep(session.create(row.projected).cs);
  qvn::CoordSystem* dst = ledger.keep(session.create(row.geographic).cs);
  ASSERT_NE(src, nullptr);
  ASSERT_NE(dst, nullptr);

  // The raising point second of three: the first has been converted, the rest not.
  std::vector<double> x{row.good_x, row.x, row.good_x}, y{row.good_y, row.y, row.good_y};
  const std::vector<double> x_in = x, y_in = y;
  session.host.clear_calls();
  uint32_t raised = 0;
  qvntest::guarded_transform(session, src, dst, 3, x.data(), y.data(), nullptr, &raised);
  EXPECT_EQ(raised, kInvalidOperation);
  const std::vector<qvnhost::Call> raises = session.host.calls_to({qvnhost::kRaiseVector, 0});
  ASSERT_EQ(raises.size(), 1u);
  EXPECT_EQ(raises[0].args, (std::vector<int64_t>{kInvalidOperation, 0, 1, kInvalidArgument}));

  const PJ_COORD first = proj_inverse(row.projected, row.good_x, row.good_y);
  EXPECT_NEAR(x[0], first.lp.lam, 1e-12);
  EXPECT_NEAR(y[0], first.lp.phi, 1e-12);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(bits(x[i]), bits(x_in[i])) << i;
    EXPECT_EQ(bits(y[i]), bits(y_in[i])) << i;
  }
  EXPECT_TRUE(ledger.only_objects_live());  // the call had taken no block of its own

  // The objects go on working: the good point alone converts as before.
  double gx = row.good_x, gy = row.good_y;
  EXPECT_EQ(qvntest::guarded_transform(session, src, dst, 1, &gx, &gy, nullptr, &raised), 0);
  EXPECT_EQ(raised, 0u);
  EXPECT_EQ(bits(gx), bits(x[0]));
  EXPECT_EQ(bits(gy), bits(y[0]));
  EXPECT_EQ(src->error, 0);
  EXPECT_EQ(dst->error, 0);
}

INSTANTIATE_TEST_SUITE_P(Projections, DependencyMath, ::testing::ValuesIn(kRaising),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
