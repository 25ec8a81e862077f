#include "grid.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>

#include "qvncart_host.hpp"
#include "qvncart_tables.hpp"
#include "sample_definitions.hpp"

namespace gridbits {
namespace {

// The figures every identifier is converted on; "shifted" takes the datum stage
// (a seven-parameter shift from WGS84) into each conversion.
struct Figure {
  const char* name;
  const char* keys;        // appended to the definition once its own figure keys are gone
  const char* geographic;  // the other side of the conversion
};
constexpr Figure kFigures[] = {
    {"sphere", "+R=6371000", "+proj=latlong +R=6371000"},
    {"ellipsoid", "+ellps=WGS84", "+proj=latlong +ellps=WGS84"},
    {"shifted", "+datum=potsdam", "+proj=latlong +datum=WGS84"},
};
// The agreement rows name no datum, so their geographic side is any figure.
constexpr char kAgreementGeographic[] = "+proj=latlong +ellps=WGS84";

constexpr double kDegree = M_PI / 180;
constexpr int kWorldStep = 15;  // degrees: every node of the 5-degree tables a projection has at 15

// Constants, so that no value passes through a function's x87 return register, which
// would make the signalling NaN a quiet one.
constexpr double bits(uint64_t pattern) { return std::bit_cast<double>(pattern); }
constexpr double kInf = bits(0x7FF0000000000000), kQuietNan = bits(0x7FF8000000000000),
                 kSignallingNan = bits(0x7FF4000000000000), kDenormal = bits(1),
                 kLeastNormal = bits(0x0010000000000000), kNegativeZero = bits(0x8000000000000000),
                 kHuge = 1e308, kMissing = qvn::kMissingValue;

// Beyond the rims: no numbers, infinities, the largest and the smallest magnitudes.
constexpr Point kBeyondGeographic[] = {
    {kQuietNan, 0, 0}, {kMissing, 0, 0}, {0, kQuietNan, 0},  {0, kSignallingNan, 0},
    {0.5, kMissing, 0}, {kInf, 0, 0},    {-kInf, 0, 0},      {0, kInf, 0},
    {0, -kInf, 0},     {kHuge, 0, 0},    {0, kHuge, 0},      {kDenormal, kDenormal, 0},
    {kLeastNormal, -kLeastNormal, 0},    {kNegativeZero, kNegativeZero, 0}};
constexpr Point kBeyondProjected[] = {
    {kMissing, 0, 0}, {0, kQuietNan, 0}, {0, kSignallingNan, 0}, {kInf, 0, 0},
    {0, kInf, 0},     {-kInf, -kInf, 0}, {kHuge, 0, 0},          {0, kHuge, 0},
    {kHuge, kHuge, 0}, {-kHuge, kHuge, 0}, {kDenormal, kDenormal, 0}, {kNegativeZero, kNegativeZero, 0}};

double next_up(double v) { return std::nextafter(v, kInf); }
double next_down(double v) { return std::nextafter(v, -kInf); }

void add_cross(std::vector<Point>& points, const std::vector<double>& lons, const std::vector<double>& lats) {
  for (double lon : lons)
    for (double lat : lats) points.push_back({lon, lat, 0});
}

}  // namespace

std::vector<Definition> grid_definitions(const std::string& samples_file) {
  std::string error;
  const std::map<std::string, qvnsamples::SampleDefinition> samples =
      qvnsamples::read_sample_definitions(samples_file, error);
  if (samples.empty()) return {};
  std::vector<Definition> definitions;
  for (int32_t i = 0; i < qvn::listed_rows(qvn::NamedTable::kProjections); ++i) {
    const std::string identifier = qvn::listed_row(qvn::NamedTable::kProjections, i).name;
    const auto sample = samples.find(identifier);
    const std::string base =
        qvnsamples::without_figure(sample == samples.end() ? "+proj=" + identifier : sample->second.definition) + " ";
    for (const Figure& figure : kFigures)
      definitions.push_back({identifier + " " + figure.name, base + figure.keys, figure.geographic, nullptr});
  }
  int row = 0;
  for (const qvntest::Agreement& a : qvntest::kAgreements)
    definitions.push_back({"agreement " + std::to_string(row++), a.definition, kAgreementGeographic, &a});
  return definitions;
}

std::vector<Point> forward_points(const Definition& definition, double lon_0) {
  std::vector<Point> points;
  if (const qvntest::Agreement* a = definition.agreement) {
    const int n = qvntest::kAgreementSteps;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j)
        points.push_back({(a->lon_min + (a->lon_max - a->lon_min) * i / n) * kDegree,
                          (a->lat_min + (a->lat_max - a->lat_min) * j / n) * kDegree, 0});
  } else {
    for (int lon = -180; lon <= 180; lon += kWorldStep)
      for (int lat = -90; lat <= 90; lat += kWorldStep) points.push_back({lon * kDegree, lat * kDegree, 0});
  }
  // The rims: the half turn, exactly a quarter turn from the central meridian (where
  // tmerc's domain ends) and a half turn from it, the range test's 10 radians, each
  // with its neighbour beyond, on a few parallels; the poles, the range test's 1e-12
  // tolerance beyond them and the last parallels before them, on a few meridians.
  const double quarter_east = lon_0 + M_PI_2, quarter_west = lon_0 - M_PI_2;
  const std::vector<double> rim_lons{
      M_PI, -M_PI, next_up(M_PI), next_down(-M_PI), quarter_east, quarter_west, next_up(quarter_east),
      next_down(quarter_west), lon_0 + M_PI, lon_0 - M_PI, 2 * M_PI, -2 * M_PI, 10, -10, next_up(10),
      next_down(-10)};
  const double last = 89.99999999 * kDegree;
  const std::vector<double> rim_lats{
      M_PI_2, -M_PI_2, next_up(M_PI_2), next_down(-M_PI_2), M_PI_2 + 1e-12, -M_PI_2 - 1e-12, M_PI_2 + 2e-12,
      -M_PI_2 - 2e-12, last, -last};
  add_cross(points, rim_lons, {0, 45 * kDegree, -45 * kDegree, last, -last});
  add_cross(points, {0, quarter_east, M_PI, -M_PI, 45 * kDegree}, rim_lats);
  points.insert(points.end(), std::begin(kBeyondGeographic), std::end(kBeyondGeographic));
  return points;
}

std::vector<Point> inverse_points(const std::vector<Point>& images, double a, double from_meter) {
  std::vector<Point> points = images;
  const double step = a * from_meter;
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j) points.push_back({i * step, j * step, 0});
  points.insert(points.end(), std::begin(kBeyondProjected), std::end(kBeyondProjected));
  return points;
}

}  // namespace gridbits
