// The same definition, the same points, through the module's object and through
// PROJ's own proj_create in the reference (support/reference_proj.hpp): forward (and
// inverse where PROJ has one) must agree.
// One row per definition; add rows to cover more projections. Rows name no datum:
// PROJ folds a datum's shift into a projection string's own operation, while the
// module's objects leave shifts to the transform service.
#include <gtest/gtest.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <map>
#include <string>
#include <vector>

#include "qvncart_tables.hpp"
#include "sample_definitions.hpp"
#include "support/agreement_definitions.hpp"
#include "support/definition_session.hpp"
#include "support/reference_proj.hpp"

namespace {

using qvntest::Created;
using qvntest::DefinitionSession;
using qvntest::ReferenceOperation;
using qvntest::ReferencePoint;

using qvntest::Agreement;
using qvntest::kAgreements;

constexpr int kSteps = qvntest::kAgreementSteps;
constexpr double kDegree = M_PI / 180;

bool agree(double ours, double theirs) {
  const double d = std::fabs(ours - theirs);
  return d <= 1e-9 || d <= 1e-9 * std::fabs(theirs);
}

bool proj_failed(const PJ_COORD& c) { return !std::isfinite(c.xy.x) || !std::isfinite(c.xy.y); }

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

// Longitudes as places: a difference of a whole turn is none, and on a parallel it is
// worth the cosine of the latitude (at a pole every longitude names the same point).
bool agree_longitude(double ours, double theirs, double latitude) {
  double d = std::fabs(ours - theirs);
  if (d > M_PI) d = std::fabs(d - 2 * M_PI);
  return d * std::cos(latitude) <= 1e-9 || agree(ours, theirs);
}

// Where a sample definition, drawn over the whole globe, meets PROJ at a rim of its
// domain and the two answers part, by cause. Every row must be met: a row that no point
// meets any more is taken out.
enum class Rim {
  // Forward, more than a quarter turn from the central meridian: the module refuses the
  // point (-14), as it holds transverse Mercator undefined there; PROJ's exact
  // algorithm still answers.
  kModuleRefusesBeyondQuarterTurn,
  // Forward, at a pole that has no image (merc's, and for stere and ups the one opposite
  // their centre): the module refuses the point (-20); PROJ gives a number of 1e8 m or
  // more, from an angle one ulp short of a quarter turn.
  kModuleRefusesThePole,
  // Forward, at a pole: x is a difference of nearly equal terms; both give under 1e-8 m.
  kPoleNoiseInX,
  // Inverse, from a pole's image: the latitude comes from an arcsine whose slope is
  // infinite there, so an ulp between the two programs' arguments to it moves it by up
  // to 1e-7 rad (for wag4 only against glibc's math).
  kPoleLatitude,
  // Inverse, on the antimeridian: PROJ with glibc's math fails its own forward result
  // there (an x an ulp beyond its range); the module gives back the point itself.
  kProjFailsItsAntimeridian,
};
struct RimRow {
  const char* id;
  Rim rim;
  bool other_math_only;  // met only where the reference's math functions are glibc's
};
constexpr RimRow kSampleRims[] = {
    {"tmerc", Rim::kModuleRefusesBeyondQuarterTurn, false},
    {"utm", Rim::kModuleRefusesBeyondQuarterTurn, false},
    {"merc", Rim::kModuleRefusesThePole, false},
    {"stere", Rim::kModuleRefusesThePole, false},
    {"ups", Rim::kModuleRefusesThePole, false},
    {"pconic", Rim::kPoleNoiseInX, false},
    {"cea", Rim::kPoleLatitude, false},
    {"leac", Rim::kPoleLatitude, false},
    {"wag4", Rim::kPoleLatitude, true},
    {"goode", Rim::kProjFailsItsAntimeridian, true},
    {"moll", Rim::kProjFailsItsAntimeridian, true},
};

std::string identifier_of(const std::string& definition) {
  const size_t start = definition.find("+proj=") + 6;
  return definition.substr(start, definition.find(' ', start) - start);
}

// The row's grid through the module and through PROJ; at least `minimum_compared` of its
// points must have an answer of both (a row that compares nothing proves nothing).
// `rims` are the rims of kSampleRims that the row may meet.
void expect_agreement(const Agreement& row, int minimum_compared, const std::vector<Rim>& rims = {}) {
  SCOPED_TRACE(row.definition);
  std::vector<bool> met(rims.size(), false);
  // Whether the rim explains what the point did, and if so it is met.
  const auto at_rim = [&](Rim rim, bool explained) -> bool {
    for (size_t r = 0; r < rims.size(); ++r)
      if (rims[r] == rim && explained) return met[r] = true;
    return false;
  };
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
    const bool at_pole = std::fabs(lat) == M_PI_2;
    const bool only_proj_answers = qvntest::is_module_missing(ours.x) && !proj_failed(theirs);
    const bool beyond_quarter_turn = std::fabs(std::remainder(lon - c.cs->lon_0, 2 * M_PI)) > M_PI_2;
    if (at_rim(Rim::kModuleRefusesBeyondQuarterTurn,
               only_proj_answers && beyond_quarter_turn && c.cs->error == qvn::kCoordinateOutOfRange) ||
        at_rim(Rim::kModuleRefusesThePole, only_proj_answers && at_pole))
      continue;
    if (proj_failed(theirs)) {
      EXPECT_TRUE(qvntest::is_module_missing(ours.x))
          << std::setprecision(17) << "forward " << ours.x << " " << ours.y << ": PROJ fails with "
          << forward[k].error;
      continue;
    }
    EXPECT_EQ(c.cs->error, 0) << "forward";
    EXPECT_TRUE(agree(ours.x, theirs.xy.x) ||
                at_rim(Rim::kPoleNoiseInX, at_pole && std::fabs(ours.x) < 1e-8 && std::fabs(theirs.xy.x) < 1e-8))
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
    if (at_rim(Rim::kProjFailsItsAntimeridian, proj_failed(back) && std::fabs(lon) == M_PI &&
                                                   agree(ours_back.x, lon) && agree(ours_back.y, lat)))
      continue;
    if (proj_failed(back)) {
      EXPECT_TRUE(qvntest::is_module_missing(ours_back.x))
          << std::setprecision(17) << "inverse " << ours_back.x << " " << ours_back.y << ": PROJ fails with "
          << inverse[k].error;
      continue;
    }
    // PROJ's inverse answers a latitude beyond a pole without an error in places (lcca
    // far from its centre, rouss outside its plane); the module refuses those.
    if (std::fabs(back.lp.phi) - M_PI_2 > 1e-12) {
      EXPECT_TRUE(qvntest::is_module_missing(ours_back.x))
          << std::setprecision(17) << "inverse " << ours_back.x << " " << ours_back.y
          << ": PROJ answers a latitude beyond a pole, " << back.lp.phi;
      continue;
    }
    EXPECT_TRUE(agree_longitude(ours_back.x, back.lp.lam, back.lp.phi))
        << std::setprecision(17) << "inverse lon " << ours_back.x << " vs " << back.lp.lam;
    EXPECT_TRUE(agree(ours_back.y, back.lp.phi) ||
                at_rim(Rim::kPoleLatitude, M_PI_2 - std::fabs(back.lp.phi) < 1e-6 &&
                                               std::fabs(ours_back.y - back.lp.phi) < 1e-7))
        << std::setprecision(17) << "inverse lat " << ours_back.y << " vs " << back.lp.phi;
  }
  for (size_t r = 0; r < rims.size(); ++r) EXPECT_TRUE(met[r]) << "rim " << int(rims[r]) << " is met nowhere";
  EXPECT_GE(compared, minimum_compared);
  session.release(c.cs);
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

class ProjAgreement : public ::testing::TestWithParam<Agreement> {};

TEST_P(ProjAgreement, ForwardAndInverseAgreeWithProj) {
  expect_agreement(GetParam(), (kSteps + 1) * (kSteps + 1) / 2 + 1);
}

std::string row_name(const ::testing::TestParamInfo<Agreement>& info) {
  return std::to_string(info.index) + "_" + identifier_of(info.param.definition);
}

INSTANTIATE_TEST_SUITE_P(Definitions, ProjAgreement, ::testing::ValuesIn(kAgreements), row_name);

bool projected(const std::string& id) {
  for (int32_t i = 0; i < qvn::listed_rows(qvn::NamedTable::kProjections); ++i) {
    const qvn::ListedRow row = qvn::listed_row(qvn::NamedTable::kProjections, i);
    if (row.name == id) return row.fields[0] == std::string(qvn::kProjectedKind);
  }
  return false;
}
const std::map<std::string, qvnsamples::SampleDefinition>& samples();
std::vector<Agreement> sample_rows() {
  std::vector<Agreement> rows;
  for (const auto& [id, sample] : samples()) {
    if (!projected(id)) continue;
    Agreement row{sample.definition.c_str(), -180, 180, -90, 90};
    double degrees = 0, lon = 0, lat = 0;
    if (std::sscanf(sample.window.c_str(), "cap=%lf@%lf,%lf", &degrees, &lon, &lat) == 3)
      row = {sample.definition.c_str(), std::max(lon - degrees, -180.0), std::min(lon + degrees, 180.0),
             std::max(lat - degrees, -90.0), std::min(lat + degrees, 90.0)};
    rows.push_back(row);
  }
  return rows;
}
// Each projected identifier's sample definition over the globe, or over the cap round a
// point that its atlas page shows: the rims included, where the listed ones part. A
// sixteenth of the grid must be compared (nsper sees a cap of the globe).
class SampleAgreement : public ::testing::TestWithParam<Agreement> {};

TEST_P(SampleAgreement, ForwardAndInverseAgreeWithProj) {
  const std::string id = identifier_of(GetParam().definition);
  std::vector<Rim> rims;
  for (const RimRow& r : kSampleRims)
    if (id == r.id && (qvntest::kReferenceHasOtherMath || !r.other_math_only)) rims.push_back(r.rim);
  expect_agreement(GetParam(), (kSteps + 1) * (kSteps + 1) / 16, rims);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleAgreement, ::testing::ValuesIn(sample_rows()), row_name);

// The sample definitions by identifier (data/sample_definitions.txt).
const std::map<std::string, qvnsamples::SampleDefinition>& samples() {
  static const auto read = [] {
    std::string error;
    auto found = qvnsamples::read_sample_definitions(qvnsamples::kSampleDefinitionsFile, error);
    if (found.empty()) ADD_FAILURE() << error;
    return found;
  }();
  return read;
}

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

// Every identifier of the projection table: a PROJ-backed one has a sample definition
// and a row of its own above, the geographic and geocentric ones create their objects
// without PROJ's projection.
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
      const auto sample = samples().find(row.name);
      EXPECT_TRUE(sample != samples().end() && sample->second.definition.find(proj) == 0);
      continue;
    }
    const Created c = session.create((proj + "+ellps=WGS84").c_str());
    ASSERT_NE(c.cs, nullptr) << "error " << c.error;
    session.release(c.cs);
  }
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

}  // namespace
