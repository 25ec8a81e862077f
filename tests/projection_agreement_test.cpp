// The same definition, the same points, through the module's object and through
// PROJ's own proj_create: forward (and inverse where PROJ has one) must agree.
// One row per definition; add rows to cover more projections. Rows name no datum:
// PROJ folds a datum's shift into a projection string's own operation, while the
// module's objects leave shifts to the transform service.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <vector>

#include "support/definition_session.hpp"

namespace {

using qvntest::Created;
using qvntest::DefinitionSession;

struct Agreement {
  const char* definition;
  double lon_min, lon_max, lat_min, lat_max;  // degrees: the grid of points tried
};

const Agreement kAgreements[] = {
    {"+proj=utm +zone=32 +ellps=WGS84", 3, 15, -80, 84},
    {"+proj=utm +zone=33 +south +ellps=intl +units=us-ft", 10, 20, -70, 10},
    {"+proj=utm +lon_0=20 +ellps=GRS80", 15, 25, 0, 70},
    {"+proj=tmerc +lon_0=10 +lat_0=45 +k_0=0.9996 +x_0=500000 +y_0=-100 +ellps=bessel", -20, 40, -60, 80},
    {"+proj=tmerc +R=6370997 +lon_0=-3 +k=0.5", -60, 50, -80, 80},
    {"+proj=merc +lat_ts=30 +ellps=WGS84 +x_0=100 +y_0=7", -179, 179, -85, 85},
    {"+proj=merc +a=6378137 +rf=298.257223563 +k_0=0.9 +lon_0=100 +over", -170, 170, -80, 80},
    {"+proj=merc +R=6378137", -180, 180, -85, 85},
    {"+proj=lcc +lat_1=33 +lat_2=45 +lon_0=-96 +ellps=clrk66", -130, -60, 10, 70},
    {"+proj=lcc +lat_1=49 +lat_0=49 +lon_0=10 +k_0=0.999 +R=6370997 +x_0=1e6", -20, 40, 20, 80},
    {"+proj=lcc +lat_1=-30 +lat_2=-10 +lat_0=-20 +ellps=GRS80 +units=km +geoc", 0, 60, -60, 10},
    {"+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +ellps=GRS80", -130, -60, 10, 70},
    {"+proj=aea +lat_1=20 +lat_2=60 +R=6371000", -90, 90, -30, 80},
    {"+proj=lcca +lat_0=35 +lon_0=-5 +ellps=WGS84", -20, 10, 20, 50},
    {"+proj=lcca +lat_0=-20 +R=6370997 +k_0=0.99", -20, 20, -40, 0},
    {"+proj=stere +lat_0=90 +lat_ts=70 +lon_0=-45 +ellps=WGS84", -180, 180, 30, 90},
    {"+proj=stere +lat_0=52 +lon_0=5 +k_0=0.9999 +R=6370997", -30, 40, 20, 80},
    {"+proj=robin +lon_0=15 +R=6370997", -165, 195, -89, 89},
    {"+proj=robin +ellps=WGS84 +x_0=-20", -180, 180, -90, 90},
    {"+proj=chamb +lat_1=10 +lon_1=30 +lat_2=40 +lon_2=70 +lat_3=-20 +lon_3=60 +R=6370997", 0, 90, -40, 60},
    {"+proj=ob_tran +o_proj=merc +o_lat_p=40 +o_lon_p=10 +R=6370997", -170, 170, -80, 80},
    {"+proj=ob_tran +o_proj=longlat +o_lat_p=30 +o_lon_p=-40 +lon_0=10 +R=1", -180, 180, -89, 89},
    {"+proj=ob_tran +o_proj=lcc +lat_1=30 +lat_2=50 +o_alpha=30 +o_lat_c=20 +o_lon_c=10 +R=6370997",
     -60, 60, -50, 50},
    {"+proj=ob_tran +o_proj=robin +o_lat_1=10 +o_lon_1=0 +o_lat_2=50 +o_lon_2=30 +R=6370997",
     -180, 180, -89, 89},
    // Spheres replacing the figure: each radius as PROJ derives it.
    {"+proj=merc +ellps=WGS84 +R_A", -170, 170, -80, 80},
    {"+proj=merc +ellps=clrk66 +R_V", -170, 170, -80, 80},
    {"+proj=merc +ellps=intl +R_a", -170, 170, -80, 80},
    {"+proj=merc +a=6378137 +b=6350000 +R_g", -170, 170, -80, 80},
    {"+proj=merc +ellps=bessel +R_h", -170, 170, -80, 80},
    {"+proj=merc +ellps=WGS84 +R_lat_a=45", -170, 170, -80, 80},
    {"+proj=merc +ellps=airy +R_lat_g=-60", -170, 170, -80, 80},
};

constexpr int kSteps = 9;
constexpr double kDegree = M_PI / 180;

bool agree(double ours, double theirs) {
  const double d = std::fabs(ours - theirs);
  return d <= 1e-9 || d <= 1e-9 * std::fabs(theirs);
}

bool proj_failed(const PJ_COORD& c) { return std::isinf(c.xy.x) || std::isnan(c.xy.x); }

class ProjAgreement : public ::testing::TestWithParam<Agreement> {
 protected:
  void SetUp() override { context_ = proj_context_create(); }
  void TearDown() override { proj_context_destroy(context_); }
  PJ_CONTEXT* context_ = nullptr;
};

TEST_P(ProjAgreement, ForwardAndInverseAgreeWithProj) {
  const Agreement& row = GetParam();
  DefinitionSession session;
  const Created c = session.create(row.definition);
  ASSERT_NE(c.cs, nullptr) << "error " << c.error;
  PJ* reference = proj_create(context_, row.definition);
  ASSERT_NE(reference, nullptr);
  const bool has_inverse = proj_pj_info(reference).has_inverse != 0;
  EXPECT_EQ(c.cs->inverse != nullptr, has_inverse);

  int compared = 0;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const double lon = (row.lon_min + (row.lon_max - row.lon_min) * i / kSteps) * kDegree;
      const double lat = (row.lat_min + (row.lat_max - row.lat_min) * j / kSteps) * kDegree;
      SCOPED_TRACE(::testing::Message() << "lon " << lon << " lat " << lat);
      const PJ_COORD theirs = proj_trans(reference, PJ_FWD, proj_coord(lon, lat, 0, 0));
      const qvn::XY ours = c.cs->forward({lon, lat}, c.cs);
      if (proj_failed(theirs)) {
        EXPECT_TRUE(qvntest::is_module_missing(ours.x));
        continue;
      }
      EXPECT_EQ(c.cs->error, 0);
      EXPECT_TRUE(agree(ours.x, theirs.xy.x)) << ours.x << " vs " << theirs.xy.x;
      EXPECT_TRUE(agree(ours.y, theirs.xy.y)) << ours.y << " vs " << theirs.xy.y;
      ++compared;
      if (!has_inverse) continue;
      const PJ_COORD back = proj_trans(reference, PJ_INV, theirs);
      const qvn::XY ours_back = c.cs->inverse({theirs.xy.x, theirs.xy.y}, c.cs);
      if (proj_failed(back)) {
        EXPECT_TRUE(qvntest::is_module_missing(ours_back.x));
        continue;
      }
      EXPECT_TRUE(agree(ours_back.x, back.lp.lam)) << ours_back.x << " vs " << back.lp.lam;
      EXPECT_TRUE(agree(ours_back.y, back.lp.phi)) << ours_back.y << " vs " << back.lp.phi;
    }
  }
  EXPECT_GT(compared, (kSteps + 1) * (kSteps + 1) / 2);
  proj_destroy(reference);
  session.release(c.cs);
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

std::string row_name(const ::testing::TestParamInfo<Agreement>& info) {
  std::string name = std::to_string(info.index) + "_";
  const std::string def = info.param.definition;
  const size_t start = def.find("+proj=") + 6;
  for (size_t k = start; k < def.size() && def[k] != ' '; ++k) name += def[k];
  return name;
}

INSTANTIATE_TEST_SUITE_P(Definitions, ProjAgreement, ::testing::ValuesIn(kAgreements), row_name);

// Each sphere that replaces a figure has PROJ's radius: on a Mercator sphere one
// radian of longitude on the equator is one radius of easting. A flag that reads
// false does not count (PROJ takes any flag that is present), hence the second text.
TEST(SphereRadii, AreProjsRadii) {
  struct Figure {
    const char* ours;
    const char* proj;
  } figures[] = {
      {"+ellps=WGS84 +R_A", nullptr},
      {"+ellps=clrk66 +R_V", nullptr},
      {"+ellps=intl +R_a", nullptr},
      {"+a=6378137 +b=6350000 +R_g", nullptr},
      {"+ellps=bessel +R_h", nullptr},
      {"+ellps=WGS84 +R_lat_a=45", nullptr},
      {"+ellps=airy +R_lat_g=-60", nullptr},
      {"+ellps=WGS84 +R_lat_a=10 +R_lat_g=80", nullptr},
      {"+ellps=GRS80 +R_V=F +R_h", "+ellps=GRS80 +R_h"},
      {"+ellps=WGS84 +R_A=false +R_lat_g=30", "+ellps=WGS84 +R_lat_g=30"},
  };
  DefinitionSession session;
  PJ_CONTEXT* context = proj_context_create();
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.ours);
    const std::string ours = std::string("+proj=merc ") + f.ours;
    const std::string theirs = std::string("+proj=merc ") + (f.proj != nullptr ? f.proj : f.ours);
    const Created c = session.create(ours.c_str());
    ASSERT_NE(c.cs, nullptr);
    PJ* reference = proj_create(context, theirs.c_str());
    ASSERT_NE(reference, nullptr);
    const double radius = proj_trans(reference, PJ_FWD, proj_coord(1, 0, 0, 0)).xy.x;
    EXPECT_EQ(c.cs->es, 0);
    EXPECT_NEAR(c.cs->a, radius, 1e-9 * radius);
    proj_destroy(reference);
    session.release(c.cs);
  }
  proj_context_destroy(context);
}

}  // namespace
