// A point PROJ cannot project gets the missing value and, in the object, the code
// its projection's row names for that direction: -20 where the projection's own
// tolerance test fails, else the code of the failure it has (-17, -19), and -20 for
// a projection that names none.
#include <gtest/gtest.h>

#include <cmath>

#include "qvncart_host.hpp"
#include "support/definition_session.hpp"

namespace {

using qvntest::Created;
using qvntest::DefinitionSession;

enum Direction { kForward, kInverse };

struct FailingPoint {
  const char* definition;
  Direction direction;
  double x, y;  // degrees going forward, metres going back
  int32_t code;
};

const FailingPoint kFailing[] = {
    {"+proj=geos +h=35785831 +ellps=WGS84", kForward, 120, 0, qvn::kOutsideDomain},
    {"+proj=airy +R=6370997", kForward, -180, -82.5, qvn::kOutsideDomain},
    {"+proj=oea +n=0.5 +m=1 +R=6370997", kForward, -165, -37.5, qvn::kSineBeyondOne},
    {"+proj=sterea +R=6370997", kForward, -180, 0, qvn::kOutsideDomain},
    {"+proj=ups +ellps=WGS84", kForward, -150, -90, qvn::kOutsideDomain},
    {"+proj=ups +south +ellps=WGS84", kForward, 10, 90, qvn::kOutsideDomain},
    {"+proj=somerc +ellps=WGS84", kForward, -165, -90, qvn::kSineBeyondOne},
    {"+proj=gn_sinu +n=2 +m=0 +R=6370997", kForward, 10, 31, qvn::kSineBeyondOne},
    {"+proj=gn_sinu +n=2 +m=0.5 +R=6370997", kForward, 10, 89, qvn::kOutsideDomain},
    {"+proj=imw_p +lat_1=30 +lat_2=50 +R=6370997", kForward, -180, -82.5, qvn::kOutsideDomain},
    {"+proj=geos +h=35785831 +ellps=WGS84", kInverse, -4e7, -4e7, qvn::kOutsideDomain},
    {"+proj=eck2 +R=6370997", kInverse, -4e7, -2.6e7, qvn::kOutsideDomain},
    {"+proj=cass +ellps=WGS84", kInverse, -4e7, -4e7, qvn::kNoConvergenceOrNoInverse},
    {"+proj=rouss +ellps=WGS84", kInverse, -3.2e7, -3.2e7, qvn::kNoConvergenceOrNoInverse},
    // PROJ answers this one with a latitude of -609 radians and no error
    {"+proj=rouss +ellps=WGS84", kInverse, -4e7, -3.8e7, qvn::kNoConvergenceOrNoInverse},
    {"+proj=mbt_s +R=6370997", kInverse, -4e7, -4e7, qvn::kSineBeyondOne},
    {"+proj=tpeqd +lat_1=10 +lon_1=-10 +lat_2=40 +lon_2=20 +R=6370997", kInverse, -4e7, -1.2e7,
     qvn::kSineBeyondOne},
    {"+proj=wink2 +R=6370997", kInverse, -4e7, -4e7, qvn::kOutsideDomain},
};

TEST(ProjectionFailureCodes, EachDirectionGivesItsRowsCode) {
  DefinitionSession session;
  constexpr double kDegree = M_PI / 180;
  for (const FailingPoint& f : kFailing) {
    SCOPED_TRACE(f.definition);
    const Created c = session.create(f.definition);
    ASSERT_NE(c.cs, nullptr) << "error " << c.error;
    const qvn::XY out = f.direction == kForward
                            ? c.cs->forward({f.x * kDegree, f.y * kDegree}, c.cs)
                            : c.cs->inverse({f.x, f.y}, c.cs);
    EXPECT_TRUE(qvntest::is_module_missing(out.x));
    EXPECT_TRUE(qvntest::is_module_missing(out.y));
    EXPECT_EQ(c.cs->error, f.code);
    session.release(c.cs);
  }
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

}  // namespace
