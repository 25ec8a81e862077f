// Transforms through the loaded module agree with PROJ's own pipeline for the same
// conversion (in the reference of support/reference_proj.hpp), built here from the
// same figures and shifts, on points spread over each system's area; every variant of
// heights and strides, and no host block left behind but the objects.
#include <gtest/gtest.h>
#include <proj.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/definition_session.hpp"
#include "support/reference_proj.hpp"

namespace {

// Degrees to radians for the points of geographic sources, since both the module and PROJ's
// pipeline take angles in radians: 9 degrees becomes about 0.15708.
constexpr double kDeg = M_PI / 180;

// What the coordinates at one end of a transform are. The kind of the source picks the input
// scale, the kind of the destination picks the tolerance, and a geocentric kind at either end
// drops the run without heights.
enum class Kind { kGeographic, kProjected, kGeocentric };

// One conversion stated twice: src and dst are definitions for the module, and pipeline spells out
// the same conversion as PROJ steps. Nothing derives one from the other, so a changed figure or
// shift must be changed in both.
struct ProofCase {
  const char* name;
  std::string src;
  std::string dst;
  std::string pipeline;  // steps after "+proj=pipeline"
  // Set by hand to match src and dst. A wrong src_kind would feed degrees as radians, or scale
  // metres as if they were degrees.
  Kind src_kind, dst_kind;
  std::vector<std::array<double, 3>> points;  // degrees for geographic sources
};

// PROJ steps for the datum shifts, in the position-vector convention.
const std::string kClrk66 = " +step +proj=cart +ellps=clrk66 +step +proj=helmert +x=-8 +y=160 +z=176 +convention=position_vector";
// X, Y, Z on WGS84 back to longitude, latitude and height. This string is a whole step with its
// own leading " +step", so it can be appended to any pipeline that has reached WGS84 geocentric
// coordinates.
const std::string kToWgs84 = " +step +inv +proj=cart +ellps=WGS84";
// The opposite way, for pipelines whose input is longitude and latitude on WGS84, or that have
// just come back to them.
const std::string kFromWgs84 = " +step +proj=cart +ellps=WGS84";
// This and the named shifts below carry no "+step", because a row uses them both ways: " +step"
// before the string shifts to WGS84, " +step +inv" shifts from it. Rotations are in arc seconds
// and the scale in parts per million, as PROJ's helmert reads them.
const std::string kPotsdam = " +proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=0.202 +ry=0.045 +rz=-2.455 +s=6.7 +convention=position_vector";
const std::string kOsgb36 = " +proj=helmert +x=446.448 +y=-125.157 +z=542.060 +rx=0.1502 +ry=0.2470 +rz=0.8421 +s=-20.4894 +convention=position_vector";
const std::string kIre65 = " +proj=helmert +x=482.530 +y=-130.596 +z=564.557 +rx=-1.042 +ry=-0.214 +rz=-0.631 +s=8.15 +convention=position_vector";
const std::string kNzgd49 = " +proj=helmert +x=59.47 +y=-5.04 +z=187.44 +rx=0.47 +ry=-0.1 +rz=1.024 +s=-4.5993 +convention=position_vector";
// The same seven figures as the +towgs84 list of the "ferro" row, which names no datum; the two
// must stay equal.
const std::string kHermannskogel = " +proj=helmert +x=577.326 +y=90.129 +z=463.919 +rx=5.137 +ry=1.474 +rz=5.297 +s=2.4232 +convention=position_vector";
// Translations only, so the shift has no rotation or scale.
const std::string kGgrs87 = " +proj=helmert +x=-199.87 +y=74.79 +z=246.62 +convention=position_vector";
// Has no leading space, since it also opens the module's definitions, and names no figure: a row
// adds +datum=OSGB36 for the module, or the semi-axes for PROJ. Pipelines write the space before
// it themselves.
const std::string kBng = "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000";

// The table is a static inside the function, built on the first call from the strings above. A
// test is known by its index here, so a row put in the middle renumbers the tests after it; the
// name of the row goes into the trace instead.
const std::vector<ProofCase>& cases() {
  // A pipeline runs from source to geodetic, to X, Y, Z, through the shift and back out, and
  // leaves out what the pair doesn't need: "own shape over the row's" names no datum at either
  // end, so it has no shift step. In the us-ft, km and to_meter rows +vunits=m keeps heights in
  // metres while x and y are scaled. The angle 2d20 is written for PROJ as 2 + 20/60 =
  // 2.3333333333333335, and +lon_wrap=180 brings a longitude near -100 back near 260 degrees.
  static const std::vector<ProofCase> table = {
      {"same datum, to utm", "+proj=latlong +datum=WGS84", "+proj=utm +zone=32 +datum=WGS84",
       " +step +proj=utm +zone=32 +ellps=WGS84", Kind::kGeographic, Kind::kProjected,
       {{9, 48, 100}, {3.5, 61, 0}, {14.2, -33, -20}, {-1, 0.5, 5}}},
      {"same datum, from utm", "+proj=utm +zone=32 +datum=WGS84", "+proj=latlong +datum=WGS84",
       " +step +inv +proj=utm +zone=32 +ellps=WGS84", Kind::kProjected, Kind::kGeographic,
       {{500000, 5300000, 10}, {300000, 6700000, 0}, {700000, 1000000, 7}, {600000, -3000000, 3}}},
      {"three parameters to WGS84", "+proj=latlong +ellps=clrk66 +towgs84=-8,160,176", "+proj=latlong +datum=WGS84",
       kClrk66 + kToWgs84, Kind::kGeographic, Kind::kGeographic,
       {{-100, 40, 0}, {-75.5, 38.25, 1200}, {-150, 61, -30}, {170, -80, 5}}},
      {"three parameters from WGS84", "+proj=latlong +datum=WGS84", "+proj=latlong +ellps=clrk66 +towgs84=-8,160,176",
       kFromWgs84 + " +step +inv +proj=helmert +x=-8 +y=160 +z=176 +convention=position_vector +step +inv +proj=cart +ellps=clrk66",
       Kind::kGeographic, Kind::kGeographic, {{-100, 40, 0}, {-75.5, 38.25, 1200}, {-120, 89.5, 3}}},
      {"potsdam to WGS84", "+proj=latlong +datum=potsdam", "+proj=latlong +datum=WGS84",
       " +step +proj=cart +ellps=bessel +step" + kPotsdam + kToWgs84, Kind::kGeographic, Kind::kGeographic,
       {{7, 50, 0}, {13.4, 52.5, 40}, {10, 47.5, 2900}, {-170, -10, 0}}},
      {"WGS84 to OSGB36 grid", "+proj=latlong +datum=WGS84", std::string(kBng) + " +datum=OSGB36 +units=m",
       kFromWgs84 + " +step +inv" + kOsgb36 + " +step +inv +proj=cart +a=6377563.396 +b=6356256.910 +step " + kBng + " +a=6377563.396 +b=6356256.910",
       Kind::kGeographic, Kind::kProjected, {{-2, 49, 0}, {-0.1, 51.5, 30}, {-3.2, 55.95, 100}, {-6, 58.2, 0}}},
      {"OSGB36 grid to WGS84", std::string(kBng) + " +datum=OSGB36", "+proj=latlong +datum=WGS84",
       " +step +inv " + kBng + " +a=6377563.396 +b=6356256.910 +step +proj=cart +a=6377563.396 +b=6356256.910 +step" + kOsgb36 + kToWgs84,
       Kind::kProjected, Kind::kGeographic, {{530000, 180000, 10}, {325000, 673000, 0}, {400000, -100000, 0}}},
      {"ire65 to WGS84", "+proj=latlong +datum=ire65", "+proj=latlong +datum=WGS84",
       " +step +proj=cart +ellps=mod_airy +step" + kIre65 + kToWgs84, Kind::kGeographic, Kind::kGeographic,
       {{-8, 53, 0}, {-6.26, 53.35, 20}, {-10.5, 51.5, 800}}},
      {"nzgd49 to hand-written seven parameters", "+proj=latlong +datum=nzgd49",
       "+proj=latlong +ellps=GRS80 +towgs84=-87,-98,-121,0.5,-0.3,0.9,1.2",
       " +step +proj=cart +ellps=intl +step" + kNzgd49 +
           " +step +inv +proj=helmert +x=-87 +y=-98 +z=-121 +rx=0.5 +ry=-0.3 +rz=0.9 +s=1.2 +convention=position_vector"
           " +step +inv +proj=cart +ellps=GRS80",
       Kind::kGeographic, Kind::kGeographic, {{174.8, -41.3, 0}, {172.6, -43.5, 150}, {166.5, -46, 2}}},
      {"projected to projected across datums", "+proj=utm +zone=33 +datum=potsdam",
       "+proj=lcc +lat_1=37 +lat_2=41 +lat_0=39 +lon_0=24 +x_0=500000 +datum=GGRS87",
       " +step +inv +proj=utm +zone=33 +ellps=bessel +step +proj=cart +ellps=bessel +step" + kPotsdam +
           " +step +inv" + kGgrs87 + " +step +inv +proj=cart +ellps=GRS80"
           " +step +proj=lcc +lat_1=37 +lat_2=41 +lat_0=39 +lon_0=24 +x_0=500000 +ellps=GRS80",
       Kind::kProjected, Kind::kProjected, {{400000, 5800000, 0}, {800000, 4500000, 50}, {300000, 5000000, 0}}},
      {"us-ft", "+proj=latlong +datum=WGS84", "+proj=tmerc +lon_0=-90 +k=0.9999 +x_0=500000 +datum=NAD83 +units=us-ft",
       " +step +proj=tmerc +lon_0=-90 +k=0.9999 +x_0=500000 +ellps=GRS80 +units=us-ft +vunits=m", Kind::kGeographic,
       Kind::kProjected, {{-90, 30, 0}, {-87.5, 45, 10}, {-93, 25, 0}}},
      {"km", "+proj=merc +lon_0=10 +ellps=intl +towgs84=-87,-98,-121 +units=km", "+proj=latlong +datum=WGS84",
       " +step +inv +proj=merc +lon_0=10 +ellps=intl +units=km +vunits=m +step +proj=cart +ellps=intl"
           " +step +proj=helmert +x=-87 +y=-98 +z=-121 +convention=position_vector" + kToWgs84,
       Kind::kProjected, Kind::kGeographic, {{0, 5000, 0}, {-1500, 3000, 100}, {2500, -2000, 0}}},
      {"own shape over the row's", "+proj=latlong +ellps=intl +f=0.01", "+proj=merc +lon_0=10 +ellps=intl +b=6356000",
       " +step +proj=merc +lon_0=10 +ellps=intl +b=6356000", Kind::kGeographic, Kind::kProjected,
       {{10, 45, 0}, {-20, 60, 7}, {40, -30, 0}}},
      {"to_meter", "+proj=latlong +datum=WGS84",
       "+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=clrk66 +towgs84=-8,160,176 +to_meter=0.3048006096012192",
       kFromWgs84 + " +step +inv +proj=helmert +x=-8 +y=160 +z=176 +convention=position_vector"
           " +step +inv +proj=cart +ellps=clrk66 +step +proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96"
           " +ellps=clrk66 +to_meter=0.3048006096012192 +vunits=m",
       Kind::kGeographic, Kind::kProjected, {{-96, 23, 0}, {-80, 40, 300}, {-120, 48, 0}}},
      {"paris", "+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 +y_0=2200000 "
                "+a=6378249.2 +rf=293.4660212936269 +pm=paris +towgs84=-168,-60,320",
       "+proj=latlong +datum=WGS84",
       " +step +inv +proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 +y_0=2200000"
           " +a=6378249.2 +rf=293.4660212936269 +step +inv +proj=longlat +ellps=WGS84 +pm=paris"
           " +step +proj=cart +a=6378249.2 +rf=293.4660212936269"
           " +step +proj=helmert +x=-168 +y=-60 +z=320 +convention=position_vector" + kToWgs84,
       Kind::kProjected, Kind::kGeographic, {{600000, 2200000, 0}, {650000, 2430000, 35}, {300000, 1800000, 0}}},
      {"ferro", "+proj=latlong +ellps=bessel +pm=ferro +towgs84=577.326,90.129,463.919,5.137,1.474,5.297,2.4232",
       "+proj=latlong +datum=WGS84",
       " +step +inv +proj=longlat +ellps=WGS84 +pm=ferro +step +proj=cart +ellps=bessel +step" + kHermannskogel +
           kToWgs84,
       Kind::kGeographic, Kind::kGeographic, {{33, 48, 0}, {34.05, 47.1, 500}, {27.5, 46, 0}}},
      {"prime meridian as an angle", "+proj=latlong +datum=WGS84",
       "+proj=latlong +ellps=GRS80 +towgs84=1,2,3 +pm=2d20",
       kFromWgs84 + " +step +inv +proj=helmert +x=1 +y=2 +z=3 +convention=position_vector"
           " +step +inv +proj=cart +ellps=GRS80 +step +proj=longlat +ellps=GRS80 +pm=2.3333333333333335",
       Kind::kGeographic, Kind::kGeographic, {{5, 45, 0}, {2.33, 48.8, 90}, {-20, -10, 0}}},
      {"geocentric source", "+proj=geocent +datum=WGS84", "+proj=latlong +datum=potsdam",
       " +step +inv +proj=cart +ellps=WGS84" + kFromWgs84 + " +step +inv" + kPotsdam +
           " +step +inv +proj=cart +ellps=bessel",
       Kind::kGeocentric, Kind::kGeographic,
       {{4000000, 700000, 4900000}, {3800000, 900000, 5020000}, {-2700000, -4300000, 3850000}}},
      {"geocentric destination in km", "+proj=utm +zone=30 +datum=OSGB36", "+proj=geocent +datum=WGS84 +units=km",
       " +step +inv +proj=utm +zone=30 +a=6377563.396 +b=6356256.910 +step +proj=cart +a=6377563.396 +b=6356256.910 +step" + kOsgb36 + kToWgs84 +
           kFromWgs84 + " +step +proj=unitconvert +xy_out=km +z_out=km",
       Kind::kProjected, Kind::kGeocentric, {{500000, 5700000, 0}, {400000, 6200000, 250}, {700000, 5500000, 0}}},
      {"longitude wrap", "+proj=latlong +datum=WGS84", "+proj=latlong +ellps=clrk66 +towgs84=-8,160,176 +lon_wrap=180",
       kFromWgs84 + " +step +inv +proj=helmert +x=-8 +y=160 +z=176 +convention=position_vector"
           " +step +inv +proj=cart +ellps=clrk66 +step +proj=longlat +ellps=clrk66 +lon_wrap=180",
       Kind::kGeographic, Kind::kGeographic, {{-100, 40, 0}, {-3, 10, 100}, {170, -20, 0}, {10, 0, 0}}},
  };
  return table;
}

// The parameter is an index into cases(). GoogleTest builds a new fixture for each index, so every
// row starts with a session of its own.
class TransformProof : public ::testing::TestWithParam<size_t> {
 protected:
  qvntest::DefinitionSession session;
};

// Creates both objects, lets PROJ answer once for all points, then runs the module over the same
// points for each mix of heights and stride and compares it with those answers.
TEST_P(TransformProof, AgreesWithProjsPipeline) {
  const ProofCase& c = cases()[GetParam()];
  SCOPED_TRACE(c.name);
  const qvntest::Created src = session.create(c.src.c_str());
  const qvntest::Created dst = session.create(c.dst.c_str());
  ASSERT_NE(src.cs, nullptr) << src.error;
  ASSERT_NE(dst.cs, nullptr) << dst.error;
  // Each pipeline string starts with a space, so plain concatenation gives "+proj=pipeline +step
  // ...".
  const std::string definition = "+proj=pipeline" + c.pipeline;
  const qvntest::ReferenceOperation pipeline(definition);
  // A mistyped pipeline must stop the test here, with PROJ's reason, and not show up later as a
  // wrong coordinate.
  ASSERT_TRUE(pipeline.created()) << definition << ": " << pipeline.refusal();

  const size_t n = c.points.size();
  // Scales the first two numbers only. Heights are passed as they stand, and projected or
  // geocentric sources keep the units of their definition, such as kilometres in the "km" row.
  const double in_scale = c.src_kind == Kind::kGeographic ? kDeg : 1;
  // PROJ's answers with the points' heights and with height 0.
  std::vector<PJ_COORD> with_heights, at_zero;
  // Both lists keep the order of c.points, so index i means the same point in the inputs, the
  // answers and the module's output.
  for (const auto& p : c.points) {
    with_heights.push_back(proj_coord(p[0] * in_scale, p[1] * in_scale, p[2], 0));
    at_zero.push_back(proj_coord(p[0] * in_scale, p[1] * in_scale, 0, 0));
  }
  const std::vector<PJ_COORD> expected = qvntest::coords_of(pipeline.trans(PJ_FWD, with_heights));
  const std::vector<PJ_COORD> expected_at_zero = qvntest::coords_of(pipeline.trans(PJ_FWD, at_zero));
  // PROJ answers HUGE_VAL for a point it can't convert. A row with such a point has no reference
  // to compare with, so the test ends and prints the index.
  for (size_t i = 0; i < n; ++i) ASSERT_NE(expected[i].xyz.x, HUGE_VAL) << i;
  const bool geocentric = c.src_kind == Kind::kGeocentric || c.dst_kind == Kind::kGeocentric;
  // For a geographic destination 1e-11 radians is about 0.06 mm on the ground (1e-11 * 6378137 m).
  // Otherwise the limit is 1e-6 of the destination's unit: a micrometre in metres, a millimetre in
  // kilometres.
  const double tolerance = c.dst_kind == Kind::kGeographic ? 1e-11 : 1e-6;

  for (const bool with_z : {true, false}) {
    if (geocentric && !with_z) continue;  // geocentric systems need heights
    // Stride 1 packs the points together; stride 3 leaves two elements between them, which must
    // come through untouched.
    for (const int32_t stride : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "z " << with_z << " stride " << stride);
      // Without heights PROJ sees height 0, as the module's scratch heights are.
      const std::vector<PJ_COORD>& want = with_z ? expected : expected_at_zero;
      constexpr double kGap = -12345.5;  // between the points: never read or written
      // The transform works in place, so each run needs new arrays. With stride 3, point 2 sits at
      // index 6 and elements 7 and 8 keep the gap value, so the gap after the last point is
      // watched too.
      std::vector<double> x(n * stride, kGap), y(n * stride, kGap), z(n * stride, kGap);
      for (size_t i = 0; i < n; ++i) {
        x[i * stride] = c.points[i][0] * in_scale;
        y[i * stride] = c.points[i][1] * in_scale;
        z[i * stride] = c.points[i][2];
      }
      // Both counters are read after the objects exist and just before the call, so the
      // differences below belong to the transform alone.
      const size_t live = session.host.live_blocks();
      const uint64_t allocations = session.host.allocation_count();
      // Stride 1 is passed as 0, so this run also proves that 0 means adjacent points. Without
      // heights the z pointer is null and the module has to supply its own.
      ASSERT_EQ(session.module->transform(src.cs, dst.cs, int32_t(n), stride == 1 ? 0 : stride, x.data(),
                                          y.data(), with_z ? z.data() : nullptr),
                0);
      // Whatever the call took from the host it must have given back by the time it returns.
      EXPECT_EQ(session.host.live_blocks(), live);
      // With the caller's heights the call may not allocate at all; without them it may allocate
      // once, for the scratch heights. A block allocated for each point would fail here even if it
      // were freed.
      EXPECT_LE(session.host.allocation_count() - allocations, with_z ? 0u : 1u);
      // The return value alone is not enough: a successful call must leave no error code on either
      // object.
      EXPECT_EQ(src.cs->error, 0);
      EXPECT_EQ(dst.cs->error, 0);
      for (size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(x[i * stride], want[i].xyz.x, tolerance) << "point " << i;
        EXPECT_NEAR(y[i * stride], want[i].xyz.y, tolerance) << "point " << i;
        // Heights have a tolerance of their own because they are lengths even where x and y are
        // angles. Without heights the local z array was not passed, so there is nothing to
        // compare.
        if (with_z) EXPECT_NEAR(z[i * stride], want[i].xyz.z, 1e-6) << "point " << i;
        // Checks elements 1 and 2 after each point for stride 3; for stride 1 the loop has no
        // turns.
        for (int32_t k = 1; k < stride; ++k) {
          EXPECT_EQ(x[i * stride + k], kGap);
          EXPECT_EQ(y[i * stride + k], kGap);
          EXPECT_EQ(z[i * stride + k], kGap);
        }
      }
    }
  }
  session.release(src.cs);
  session.release(dst.cs);
}

// The end of the range is excluded, so the indexes run from 0 to size - 1 and a new row in the
// table gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Pairs, TransformProof, ::testing::Range<size_t>(0, cases().size()));

}  // namespace
