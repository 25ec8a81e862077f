// Projections drawn on a figure of their own (krovak, alsk, gs48, gs50), defined on
// another figure: the forward projection is PROJ's own for the same definition (the
// reference of support/reference_proj.hpp), and the inverse brings every point back,
// on the figure the projection uses.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>

#include "support/definition_session.hpp"
#include "support/reference_proj.hpp"

namespace {

using qvntest::Created;
using qvntest::DefinitionSession;

struct FixedFigure {
  const char* definition;
  double a, es;      // the figure the object ends with
  double lon, lat;   // degrees: centre of the grid tried, 3 degrees each way
};

const FixedFigure kFixed[] = {
    {"+proj=krovak +ellps=WGS84", 6377397.155, 0.006674372230614, 17, 49},
    {"+proj=krovak +R=6400000", 6377397.155, 0.006674372230614, 17, 49},
    {"+proj=alsk +ellps=WGS84", 6378206.4, 0.00676865799729, -152, 64},
    {"+proj=alsk +R=6400000", 6370997, 0, -152, 64},
    {"+proj=gs50 +ellps=intl", 6378206.4, 0.00676865799729, -120, 45},
    {"+proj=gs48 +ellps=clrk66", 6370997, 0.0067686579972912, -96, 39},
};

constexpr double kDegree = M_PI / 180;

TEST(FixedFigure, ForwardIsProjsAndInverseBringsPointsBack) {
  DefinitionSession session;
  for (const FixedFigure& f : kFixed) {
    SCOPED_TRACE(f.definition);
    const Created c = session.create(f.definition);
    ASSERT_NE(c.cs, nullptr) << "error " << c.error;
    EXPECT_EQ(c.cs->a, f.a);
    EXPECT_NEAR(c.cs->es, f.es, 1e-15);
    const qvntest::ReferenceOperation reference(f.definition);
    ASSERT_TRUE(reference.created()) << reference.refusal();
    for (double dlon = -3; dlon <= 3; dlon += 1.5) {
      for (double dlat = -3; dlat <= 3; dlat += 1.5) {
        const double lon = (f.lon + dlon) * kDegree, lat = (f.lat + dlat) * kDegree;
        const PJ_COORD theirs = reference.trans(PJ_FWD, proj_coord(lon, lat, 0, 0));
        const qvn::XY ours = c.cs->forward({lon, lat}, c.cs);
        EXPECT_NEAR(ours.x, theirs.xy.x, 1e-9 * std::fmax(1, std::fabs(theirs.xy.x)));
        EXPECT_NEAR(ours.y, theirs.xy.y, 1e-9 * std::fmax(1, std::fabs(theirs.xy.y)));
        const qvn::XY back = c.cs->inverse(ours, c.cs);
        EXPECT_NEAR(back.x, lon, 1e-9);
        EXPECT_NEAR(back.y, lat, 1e-9);
      }
    }
    session.release(c.cs);
  }
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

}  // namespace
