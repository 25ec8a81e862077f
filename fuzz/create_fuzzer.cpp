// Fuzzes the create service with arbitrary bytes as a definition. When an object
// comes back, a few fixed points go from it to a geographic object and back, with
// and without heights. After each input the live host blocks must be exactly those
// the returned object holds; the object is then given back so the process does not
// grow.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "definitions/create_service.hpp"
#include "fuzz_host.hpp"
#include "transform/transform_service.hpp"

namespace {

using qvnfuzz::finding;

// The codes of the module's error table (its CODE rows, not the spare numbers).
constexpr bool is_code(int32_t c) {
#define QVN_FUZZ_IS_CODE(c_name, cxx_name, code, transient, text, meaning) || c == (code)
  return false QVN_ERROR_CODES(QVN_FUZZ_IS_CODE, QVN_NO_ROW);
#undef QVN_FUZZ_IS_CODE
}

// Error-variable values a failed create may leave: a code's magnitude (a few codes of
// the projection setups are positive), -44 (too many entries, left negative), and 0
// for a quiet end.
bool is_create_error(int32_t e) {
  return e == 0 || e == qvn::kTooManyEntries || (e > 0 && (is_code(-e) || is_code(e)));
}

// Results a transform may give: a code of the table, or the system's numbers for a
// domain and a range error (33, 34) that a projection step leaves.
bool is_transform_result(int32_t r) { return is_code(r) || r == 33 || r == 34; }

qvn::CoordSystem* geographic() {
  static qvn::CoordSystem* cs = [] {
    int32_t error = 0;
    qvn::CoordSystem* made = qvn::create_service("+proj=latlong +datum=WGS84", &error);
    if (made == nullptr) finding("the geographic object was refused with %d", error);
    return made;
  }();
  return cs;
}

constexpr double kMissingX = std::bit_cast<double>(0x7FF800000000BEEFull);
constexpr int kPoints = 4;

// Runs one transform of the fixed points; the missing point must come back bit for bit.
void transform_points(qvn::CoordSystem* src, qvn::CoordSystem* dst, const double (&xs)[kPoints],
                      const double (&ys)[kPoints], bool heights, int32_t count) {
  double x[kPoints], y[kPoints], z[kPoints];
  for (int i = 0; i < kPoints; ++i) x[i] = xs[i], y[i] = ys[i], z[i] = 100.0 * i;
  const int32_t result = qvn::transform_service(src, dst, count, 1, x, y, heights ? z : nullptr);
  if (!is_transform_result(result)) finding("transform gave %d", result);
  for (int i = 0; i < count; ++i) {
    if (std::bit_cast<uint64_t>(xs[i]) == std::bit_cast<uint64_t>(kMissingX) &&
        (std::bit_cast<uint64_t>(x[i]) != std::bit_cast<uint64_t>(kMissingX) ||
         std::bit_cast<uint64_t>(y[i]) != std::bit_cast<uint64_t>(ys[i])))
      finding("a missing point came back changed");
  }
}

void exercise(qvn::CoordSystem* cs) {
  static constexpr double kProjectedX[kPoints] = {0, 500000, -2.5e6, kMissingX};
  static constexpr double kProjectedY[kPoints] = {0, 4.5e6, 1.0e6, 7};
  static constexpr double kGeographicX[kPoints] = {0.1, 1.5, -3.0, kMissingX};
  static constexpr double kGeographicY[kPoints] = {0.2, 0.7, -1.5, 7};
  // A transform changes an object only in its error code and its grid list.
  constexpr size_t kFixedPart = offsetof(qvn::CoordSystem, error);
  unsigned char before[kFixedPart];
  std::memcpy(before, cs, kFixedPart);
  const bool from_geographic = cs->is_geographic != 0;
  const auto& xs = from_geographic ? kGeographicX : kProjectedX;
  const auto& ys = from_geographic ? kGeographicY : kProjectedY;
  for (bool heights : {true, false}) {
    for (int32_t count : {kPoints, 1}) {
      transform_points(cs, geographic(), xs, ys, heights, count);
      transform_points(geographic(), cs, kGeographicX, kGeographicY, heights, count);
    }
  }
  transform_points(cs, cs, xs, ys, true, kPoints);
  if (std::memcmp(before, cs, kFixedPart) != 0) finding("a transform changed the object's fixed fields");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvnhost::Host& host = qvnfuzz::host();
  geographic();  // made once, before the baseline
  const size_t baseline = host.live_blocks();

  const std::string definition(reinterpret_cast<const char*>(data), size);
  int32_t error = 0;
  qvnfuzz::take_reports();
  qvn::CoordSystem* cs = qvn::create_service(definition.c_str(), &error);
  // One report, of message 90 + the code, for a failure with a code; none otherwise.
  const qvnfuzz::Reports reports = qvnfuzz::take_reports();
  const bool reported = cs == nullptr && error > 0;
  if (reports.count != (reported ? 1 : 0) ||
      (reported && (reports.set != 275 || reports.message != 90 + error)))
    finding("%d reports (last %d/%d) for error variable %d", reports.count, reports.set, reports.message, error);
  if (cs == nullptr) {
    if (!is_create_error(error)) finding("create failed with error variable %d", error);
    qvnfuzz::expect_only_objects(baseline, {});
    return 0;
  }
  if (error != 0) finding("an object came back with error variable %d", error);
  if (cs->grid_count != 0 || cs->grid_list != nullptr) finding("a new object has a grid list");
  qvnfuzz::expect_only_objects(baseline, {cs});

  exercise(cs);
  if (qvnfuzz::take_reports().count != 0) finding("a transform reported to the host");
  qvnfuzz::expect_only_objects(baseline, {cs});
  qvnfuzz::release_object(cs);
  qvnfuzz::expect_only_objects(baseline, {});
  return 0;
}
