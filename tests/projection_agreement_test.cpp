// The same definition, the same points, through the module's object and through
// PROJ's own proj_create in the reference (support/reference_proj.hpp): forward (and
// inverse where PROJ has one) must agree.
// One row per definition; add rows to cover more projections. Rows name no datum:
// PROJ folds a datum's shift into a projection string's own operation, while the
// module's objects leave shifts to the transform service.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <iomanip>
#include <string>
#include <vector>

#include "qvncart_tables.hpp"
#include "support/definition_session.hpp"
#include "support/reference_proj.hpp"

namespace {

using qvntest::Created;
using qvntest::DefinitionSession;
using qvntest::ReferenceOperation;
using qvntest::ReferencePoint;

struct Agreement {
  const char* definition;
  double lon_min, lon_max, lat_min, lat_max;  // degrees: the grid of points tried
};

const Agreement kAgreements[] = {
    {"+proj=utm +zone=32 +ellps=WGS84", 3, 15, -80, 84},
    {"+proj=utm +zone=33 +south +ellps=intl +units=us-ft", 10, 20, -70, 10},
    {"+proj=utm +lon_0=20 +ellps=GRS80", 15, 25, 0, 70},
    // Without a zone, the one that holds lon_0, 180 degrees the last zone. (A lon_0 on a
    // zone's edge, 0 or -90, is tested on its own: there the reference on Windows, the
    // module's own SSE2 build of PROJ, takes the zone west of it.)
    {"+proj=utm +lon_0=-88.5 +ellps=GRS80", -93, -81, 0, 70},
    {"+proj=utm +lon_0=180 +ellps=WGS84", 170, 179, -50, 50},
    {"+proj=utm +lon_0=-180 +ellps=WGS84", -179, -170, -50, 50},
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
    // The other projections: own keys set, on an ellipsoid where the projection
    // takes one, and on a sphere.
    {"+proj=aeqd +lat_0=40 +lon_0=-100 +ellps=WGS84", -160, -40, -20, 85},
    {"+proj=aeqd +lat_0=90 +R=6370997", -180, 180, 0, 89},
    {"+proj=aeqd +guam +lat_0=13.47 +lon_0=144.75 +x_0=50000 +y_0=50000 +ellps=clrk66", 144, 146, 13, 14},
    {"+proj=airy +lat_b=30 +R=6370997", -80, 80, -70, 80},
    {"+proj=airy +no_cut +lat_0=90 +lat_b=60 +R=6370997", -180, 180, -60, 89},
    {"+proj=aitoff +R=6370997", -180, 180, -89, 89},
    {"+proj=alsk +ellps=clrk66", -170, -130, 52, 72},
    {"+proj=alsk +R=6370997", -170, -130, 52, 72},
    {"+proj=apian +R=6370997", -180, 180, -89, 89},
    {"+proj=august +R=6370997", -170, 170, -80, 80},
    {"+proj=bacon +R=6370997", -180, 180, -89, 89},
    {"+proj=bipc +R=6370997", -160, -30, -40, 60},
    {"+proj=bipc +ns +R=6370997", -160, -30, -40, 60},
    {"+proj=boggs +R=6370997", -180, 180, -89, 89},
    {"+proj=bonne +lat_1=45 +lon_0=10 +ellps=GRS80", -20, 40, 20, 70},
    {"+proj=bonne +lat_1=-30 +R=6370997", -60, 60, -80, 40},
    {"+proj=cass +lat_0=50 +lon_0=5 +x_0=100 +ellps=bessel", 0, 10, 45, 55},
    {"+proj=cass +hyperbolic +lat_0=-16.25 +lon_0=175 +ellps=intl", 173, 177, -18, -15},
    {"+proj=cass +lon_0=-3 +R=6370997", -20, 14, -60, 60},
    {"+proj=cc +R=6370997", -60, 60, -70, 70},
    {"+proj=cea +lat_ts=30 +ellps=WGS84", -180, 180, -85, 85},
    {"+proj=cea +k_0=0.8 +R=6370997", -180, 180, -89, 89},
    {"+proj=collg +R=6370997", -180, 180, -89, 89},
    {"+proj=crast +R=6370997", -180, 180, -89, 89},
    {"+proj=denoy +R=6370997", -180, 180, -89, 89},
    {"+proj=eck1 +R=6370997", -180, 180, -89, 89},
    {"+proj=eck2 +R=6370997", -180, 180, -89, 89},
    {"+proj=eck3 +R=6370997", -180, 180, -89, 89},
    {"+proj=eck4 +ellps=GRS80", -180, 180, -89, 89},
    {"+proj=eck5 +R=6370997", -180, 180, -89, 89},
    {"+proj=eck6 +R=6370997", -180, 180, -89, 89},
    {"+proj=eqc +lat_ts=30 +lat_0=10 +R=6370997", -180, 180, -90, 90},
    {"+proj=eqc +lon_0=20 +ellps=WGS84", -180, 180, -90, 90},
    {"+proj=eqdc +lat_1=20 +lat_2=60 +lon_0=-96 +ellps=clrk66", -140, -50, 10, 80},
    {"+proj=eqdc +lat_1=-40 +lat_2=-10 +R=6370997", -60, 60, -80, 20},
    {"+proj=eqdc +lat_1=30 +R=6370997", -60, 60, -20, 80},
    {"+proj=euler +lat_1=20 +lat_2=60 +R=6370997", -90, 90, 0, 80},
    {"+proj=fahey +R=6370997", -180, 180, -89, 89},
    {"+proj=fouc +R=6370997", -180, 180, -89, 89},
    {"+proj=fouc_s +n=0.7 +R=6370997", -180, 180, -89, 89},
    {"+proj=gall +R=6370997", -180, 180, -89, 89},
    {"+proj=geos +h=35785831 +lon_0=-75 +ellps=GRS80", -130, -20, -60, 60},
    {"+proj=geos +h=35785831 +sweep=x +R=6378137", -60, 60, -60, 60},
    {"+proj=gins8 +R=6370997", -180, 180, -89, 89},
    {"+proj=gn_sinu +n=2 +m=1 +R=6370997", -180, 180, -89, 89},
    {"+proj=gnom +lat_0=90 +R=6370997", -180, 180, 30, 89},
    {"+proj=gnom +lat_0=30 +lon_0=20 +R=6370997", -20, 60, 0, 60},
    {"+proj=goode +R=6370997", -180, 180, -89, 89},
    {"+proj=gs48 +R=6370997", -125, -67, 25, 50},
    {"+proj=gs50 +ellps=clrk66", -165, -70, 20, 70},
    {"+proj=gs50 +R=6370997", -165, -70, 20, 70},
    {"+proj=hammer +R=6370997", -180, 180, -89, 89},
    {"+proj=hammer +W=0.5 +M=-2 +R=6370997", -180, 180, -89, 89},
    {"+proj=hatano +R=6370997", -180, 180, -89, 89},
    {"+proj=imw_p +lat_1=30 +lat_2=50 +lon_0=10 +ellps=intl", 0, 20, 28, 52},
    {"+proj=imw_p +lat_1=-60 +lat_2=-56 +lon_1=5 +R=6370997", -10, 10, -62, -54},
    {"+proj=kav5 +R=6370997", -180, 180, -89, 89},
    {"+proj=kav7 +R=6370997", -180, 180, -89, 89},
    {"+proj=krovak +ellps=bessel", 12, 23, 47, 52},
    {"+proj=krovak +czech +lat_0=49.5 +lon_0=24.8333333 +k=0.9999 +x_0=10 +ellps=bessel", 12, 23, 47, 52},
    {"+proj=labrd +lat_0=-18.9 +lon_0=46.4372291 +azi=18.9 +k_0=0.9995 +x_0=400000 +y_0=800000 +ellps=intl",
     43, 51, -26, -12},
    {"+proj=labrd +lat_0=20 +R=6370997", -10, 10, 10, 30},
    {"+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", -30, 40, 25, 80},
    {"+proj=laea +lat_0=90 +ellps=WGS84", -180, 180, 0, 90},
    {"+proj=laea +lat_0=-90 +R=6370997", -180, 180, -89, -1},
    {"+proj=lagrng +W=2 +lat_1=20 +R=6370997", -180, 180, -89, 89},
    {"+proj=larr +R=6370997", -180, 180, -89, 89},
    {"+proj=lask +R=6370997", -180, 180, -89, 89},
    {"+proj=leac +lat_1=30 +ellps=WGS84", -90, 90, -10, 85},
    {"+proj=leac +lat_1=-20 +south +R=6370997", -90, 90, -85, 10},
    {"+proj=lee_os +R=6370997", -200, -130, -40, 20},
    {"+proj=loxim +lat_1=40 +R=6370997", -180, 180, -89, 89},
    {"+proj=lsat +lsat=5 +path=30 +ellps=GRS80", -180, 180, -60, 60},
    {"+proj=lsat +lsat=2 +path=100 +R=6370997", -180, 180, -60, 60},
    {"+proj=mbt_s +R=6370997", -180, 180, -89, 89},
    {"+proj=mbt_fps +R=6370997", -180, 180, -89, 89},
    {"+proj=mbtfpp +R=6370997", -180, 180, -89, 89},
    {"+proj=mbtfpq +R=6370997", -180, 180, -89, 89},
    {"+proj=mbtfps +R=6370997", -180, 180, -89, 89},
    {"+proj=mil_os +R=6370997", -20, 60, -20, 60},
    {"+proj=mill +R=6370997", -180, 180, -89, 89},
    {"+proj=moll +ellps=WGS84", -180, 180, -89, 89},
    {"+proj=moll +R=6370997 +lon_0=30", -150, 210, -89, 89},
    {"+proj=murd1 +lat_1=20 +lat_2=60 +R=6370997", -90, 90, 0, 80},
    {"+proj=murd2 +lat_1=-20 +lat_2=-60 +R=6370997", -90, 90, -80, 0},
    {"+proj=murd3 +lat_1=30 +lat_2=50 +R=6370997", -90, 90, 0, 80},
    {"+proj=nell +R=6370997", -180, 180, -89, 89},
    {"+proj=nell_h +R=6370997", -180, 180, -89, 89},
    {"+proj=nicol +R=6370997", -90, 90, -89, 89},
    {"+proj=nsper +h=3000000 +lat_0=40 +lon_0=-100 +R=6370997", -130, -70, 15, 65},
    {"+proj=nsper +h=35785831 +ellps=WGS84", -50, 50, -50, 50},
    {"+proj=nzmg +ellps=intl", 166, 179, -47, -34},
    {"+proj=ocea +alpha=30 +lonc=10 +R=6370997", -180, 180, -89, 89},
    {"+proj=ocea +lat_1=30 +lat_2=50 +lon_1=-10 +lon_2=40 +R=6370997", -180, 180, -89, 89},
    {"+proj=oea +n=1 +m=2 +theta=30 +R=6370997", -60, 60, -50, 50},
    {"+proj=omerc +lat_0=4 +lonc=102.25 +alpha=323.0257905 +k_0=0.99984 +x_0=804671 +ellps=evrst69",
     95, 110, -5, 10},
    {"+proj=omerc +lat_0=45 +lonc=-86 +alpha=337.25 +gamma=337.25 +no_rot +ellps=GRS80", -95, -80, 40, 50},
    {"+proj=omerc +gamma=30 +lonc=10 +lat_0=40 +no_off +ellps=WGS84", 0, 20, 30, 50},
    {"+proj=omerc +lat_0=40 +lonc=10 +alpha=50 +no_uoff +R=6370997", 0, 20, 30, 50},
    {"+proj=omerc +lat_1=30 +lat_2=50 +lon_1=-10 +lon_2=20 +lat_0=40 +R=6370997", -20, 30, 20, 60},
    {"+proj=ortel +R=6370997", -180, 180, -89, 89},
    {"+proj=ortho +lat_0=40 +lon_0=-100 +ellps=WGS84", -150, -50, 0, 80},
    {"+proj=ortho +lat_0=90 +R=6370997", -180, 180, 10, 89},
    {"+proj=pconic +lat_1=20 +lat_2=60 +lat_0=40 +R=6370997", -60, 60, 10, 80},
    {"+proj=poly +lon_0=-54 +ellps=aust_SA", -74, -34, -33, 5},
    {"+proj=poly +R=6370997", -60, 60, -80, 80},
    {"+proj=putp1 +R=6370997", -180, 180, -89, 89},
    {"+proj=putp2 +R=6370997", -180, 180, -89, 89},
    {"+proj=putp3 +R=6370997", -180, 180, -89, 89},
    {"+proj=putp3p +R=6370997", -180, 180, -89, 89},
    {"+proj=putp4p +R=6370997", -180, 180, -89, 89},
    {"+proj=putp5 +R=6370997", -180, 180, -89, 89},
    {"+proj=putp5p +R=6370997", -180, 180, -89, 89},
    {"+proj=putp6 +R=6370997", -180, 180, -89, 89},
    {"+proj=putp6p +R=6370997", -180, 180, -89, 89},
    {"+proj=qua_aut +R=6370997", -180, 180, -89, 89},
    {"+proj=rouss +lat_0=49 +lon_0=-66.5 +k_0=0.999912 +x_0=304800 +y_0=304800 +ellps=clrk66",
     -70, -63, 46, 52},
    {"+proj=rouss +lat_0=30 +R=6370997", -10, 10, 20, 40},
    {"+proj=rpoly +lat_ts=30 +R=6370997", -180, 180, -89, 89},
    {"+proj=sinu +lon_0=-60 +ellps=WGS84", -180, 120, -89, 89},
    {"+proj=sinu +R=6370997", -180, 180, -89, 89},
    {"+proj=somerc +lat_0=46.95240555555556 +lon_0=7.439583333333333 +x_0=600000 +y_0=200000 +ellps=bessel",
     5, 11, 45, 48.5},
    {"+proj=somerc +lat_0=30 +R=6370997", -20, 20, 10, 50},
    {"+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 +ellps=bessel",
     3, 8, 50, 54},
    {"+proj=sterea +lat_0=-40 +R=6370997", -40, 40, -80, 0},
    {"+proj=gstmerc +lat_0=-21.116666667 +lon_0=55.53333333 +x_0=160000 +y_0=50000 +ellps=intl", 54, 57, -22, -20},
    {"+proj=gstmerc +R=6370997", -30, 30, -60, 60},
    {"+proj=tcc +R=6370997", -60, 60, -80, 80},
    {"+proj=tcea +R=6370997", -60, 60, -80, 80},
    {"+proj=tissot +lat_1=20 +lat_2=60 +R=6370997", -90, 90, 0, 80},
    {"+proj=tpeqd +lat_1=10 +lon_1=-10 +lat_2=40 +lon_2=20 +R=6370997", -60, 60, -60, 80},
    {"+proj=tpeqd +lat_1=50 +lon_1=-5 +lat_2=58 +lon_2=40 +ellps=WGS84", -30, 60, 30, 70},
    {"+proj=tpers +h=5500000 +tilt=30 +azi=20 +lat_0=40 +lon_0=-100 +R=6370997", -140, -60, 10, 70},
    {"+proj=tpers +h=35000000 +lat_0=10 +ellps=WGS84", -40, 40, -30, 50},
    {"+proj=ups +ellps=WGS84", -180, 180, 60, 90},
    {"+proj=ups +south +ellps=intl", -180, 180, -90, -60},
    {"+proj=urm5 +n=0.8 +q=0.33 +alpha=10 +R=6370997", -180, 180, -89, 89},
    {"+proj=urmfps +n=0.5 +R=6370997", -180, 180, -89, 89},
    {"+proj=vandg +R=6370997", -180, 180, -89, 89},
    {"+proj=vandg2 +R=6370997", -180, 180, -89, 89},
    {"+proj=vandg3 +R=6370997", -180, 180, -89, 89},
    {"+proj=vandg4 +R=6370997", -180, 180, -89, 89},
    {"+proj=vitk1 +lat_1=20 +lat_2=60 +R=6370997", -90, 90, 0, 80},
    {"+proj=wag1 +R=6370997", -180, 180, -89, 89},
    {"+proj=wag2 +R=6370997", -180, 180, -89, 89},
    {"+proj=wag3 +lat_ts=30 +R=6370997", -180, 180, -89, 89},
    {"+proj=wag4 +R=6370997", -180, 180, -89, 89},
    {"+proj=wag5 +R=6370997", -180, 180, -89, 89},
    {"+proj=wag6 +R=6370997", -180, 180, -89, 89},
    {"+proj=wag7 +R=6370997", -180, 180, -89, 89},
    {"+proj=weren +R=6370997", -180, 180, -89, 89},
    {"+proj=wink1 +lat_ts=30 +R=6370997", -180, 180, -89, 89},
    {"+proj=wink2 +lat_1=40 +R=6370997", -180, 180, -89, 89},
    {"+proj=wintri +R=6370997", -180, 180, -89, 89},
    {"+proj=wintri +lat_1=0 +ellps=WGS84", -180, 180, -89, 89},
};

constexpr int kSteps = 9;
constexpr double kDegree = M_PI / 180;

bool agree(double ours, double theirs) {
  const double d = std::fabs(ours - theirs);
  return d <= 1e-9 || d <= 1e-9 * std::fabs(theirs);
}

bool proj_failed(const PJ_COORD& c) { return std::isinf(c.xy.x) || std::isnan(c.xy.x); }

// Runs one point operation as the host would. Where PROJ's mathematics takes an
// arcsine or arccosine out of its domain (bipc's inverse iteration, hammer's inverse
// beyond its disc), the module raises the invalid-operation exception through the
// host and the point has no result to compare.
template <typename F>
bool raises(DefinitionSession& session, F operation) {
  qvnhost::RaiseEvent event;
  if (!session.host.run_guarded(operation, &event)) return false;
  EXPECT_EQ(event.code, 0xC0000090u);
  EXPECT_EQ(event.args, std::vector<uint32_t>{0x444F4DF1u});
  return true;
}

class ProjAgreement : public ::testing::TestWithParam<Agreement> {};

TEST_P(ProjAgreement, ForwardAndInverseAgreeWithProj) {
  const Agreement& row = GetParam();
  SCOPED_TRACE(row.definition);
  DefinitionSession session;
  const Created c = session.create(row.definition);
  ASSERT_NE(c.cs, nullptr) << "error " << c.error;
  const ReferenceOperation reference(row.definition);
  ASSERT_TRUE(reference.created()) << "PROJ refuses it with " << reference.refusal();
  const bool has_inverse = reference.has_inverse();
  EXPECT_EQ(c.cs->inverse != nullptr, has_inverse);

  // PROJ's answers for the whole grid in one exchange each: forward, then back from
  // each forward result.
  std::vector<PJ_COORD> grid;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const double lon = (row.lon_min + (row.lon_max - row.lon_min) * i / kSteps) * kDegree;
      const double lat = (row.lat_min + (row.lat_max - row.lat_min) * j / kSteps) * kDegree;
      grid.push_back(proj_coord(lon, lat, 0, 0));
    }
  }
  const std::vector<ReferencePoint> forward = reference.trans(PJ_FWD, grid);
  const std::vector<ReferencePoint> inverse =
      has_inverse ? reference.trans(PJ_INV, qvntest::coords_of(forward)) : std::vector<ReferencePoint>{};

  int compared = 0;
  for (size_t k = 0; k < grid.size(); ++k) {
    const double lon = grid[k].lp.lam, lat = grid[k].lp.phi;
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << "lon " << lon << " lat " << lat);
    const PJ_COORD theirs = forward[k].coord;
    qvn::XY ours{};
    if (raises(session, [&] { ours = c.cs->forward({lon, lat}, c.cs); })) continue;
    if (proj_failed(theirs)) {
      EXPECT_TRUE(qvntest::is_module_missing(ours.x))
          << std::setprecision(17) << "forward " << ours.x << " " << ours.y << ": PROJ fails with "
          << forward[k].error;
      continue;
    }
    EXPECT_EQ(c.cs->error, 0) << "forward";
    EXPECT_TRUE(agree(ours.x, theirs.xy.x))
        << std::setprecision(17) << "forward x " << ours.x << " vs " << theirs.xy.x;
    EXPECT_TRUE(agree(ours.y, theirs.xy.y))
        << std::setprecision(17) << "forward y " << ours.y << " vs " << theirs.xy.y;
    ++compared;
    if (!has_inverse) continue;
    const PJ_COORD back = inverse[k].coord;
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << "inverse from " << theirs.xy.x << " "
                                      << theirs.xy.y);
    qvn::XY ours_back{};
    if (raises(session, [&] { ours_back = c.cs->inverse({theirs.xy.x, theirs.xy.y}, c.cs); })) continue;
    if (proj_failed(back)) {
      EXPECT_TRUE(qvntest::is_module_missing(ours_back.x))
          << std::setprecision(17) << "inverse " << ours_back.x << " " << ours_back.y << ": PROJ fails with "
          << inverse[k].error;
      continue;
    }
    EXPECT_TRUE(agree(ours_back.x, back.lp.lam))
        << std::setprecision(17) << "inverse lon " << ours_back.x << " vs " << back.lp.lam;
    EXPECT_TRUE(agree(ours_back.y, back.lp.phi))
        << std::setprecision(17) << "inverse lat " << ours_back.y << " vs " << back.lp.phi;
  }
  EXPECT_GT(compared, (kSteps + 1) * (kSteps + 1) / 2);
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
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.ours);
    const std::string ours = std::string("+proj=merc ") + f.ours;
    const std::string theirs = std::string("+proj=merc ") + (f.proj != nullptr ? f.proj : f.ours);
    const Created c = session.create(ours.c_str());
    ASSERT_NE(c.cs, nullptr);
    const ReferenceOperation reference(theirs);
    ASSERT_TRUE(reference.created());
    const double radius = reference.trans(PJ_FWD, proj_coord(1, 0, 0, 0)).xy.x;
    EXPECT_EQ(c.cs->es, 0);
    EXPECT_NEAR(c.cs->a, radius, 1e-9 * radius);
    session.release(c.cs);
  }
}

// Every identifier of the projection table: a PROJ-backed one has a row above, the
// geographic and geocentric ones create their objects without PROJ's projection.
TEST(ProjAgreement, EveryIdentifierIsCovered) {
  DefinitionSession session;
  for (int32_t i = 0; i < qvn::listed_rows(qvn::NamedTable::kProjections); ++i) {
    const qvn::ListedRow row = qvn::listed_row(qvn::NamedTable::kProjections, i);
    SCOPED_TRACE(row.name);
    const std::string proj = std::string("+proj=") + row.name + " ";
    if (row.fields[0] == std::string(qvn::kProjectedKind)) {
      bool found = false;
      for (const Agreement& a : kAgreements) found = found || std::string(a.definition).find(proj) == 0;
      EXPECT_TRUE(found);
      continue;
    }
    const Created c = session.create((proj + "+ellps=WGS84").c_str());
    ASSERT_NE(c.cs, nullptr) << "error " << c.error;
    session.release(c.cs);
  }
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

}  // namespace
