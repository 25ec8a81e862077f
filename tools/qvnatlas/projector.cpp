#include "projector.hpp"

#include <climits>
#include <cmath>
#include <numbers>

#include "qvncart_host.hpp"

namespace qvnatlas {
namespace {

// Stands for a call that ended in the host's raise routine instead of returning.
constexpr int32_t kRaised = INT32_MIN;
constexpr int32_t kBatch = 4096;
constexpr double kRadian = std::numbers::pi / 180;

// The points are longitude and latitude on WGS84; the maps name no datum, so the
// module converts them without a datum shift.
constexpr const char* kGeographic = "+proj=latlong +ellps=WGS84";

qvn::CoordSystem* create(qvnhost::Host& host, const qvnhost::Module& module, const std::string& definition,
                         std::string& refusal) {
  int32_t error = 0;
  qvn::CoordSystem* system = nullptr;
  if (host.run_guarded([&] { system = module.create(definition.c_str(), &error); })) {
    refusal = describe_code(host, kRaised);
    return nullptr;
  }
  if (system == nullptr) refusal = error == 0 ? "refused without an error code" : describe_code(host, -std::abs(error));
  return system;
}

void release(qvn::CoordSystem* system) {
  if (system != nullptr) system->release(system);
}

}  // namespace

std::string describe_code(const qvnhost::Host& host, int32_t code) {
  if (code == kRaised) return "a floating-point exception was raised";
  const std::string text = host.message(qvn::message_of_code(code));
  return (text.empty() ? "no message text" : text) + " (code " + std::to_string(code) + ")";
}

std::unique_ptr<Projector> Projector::make(qvnhost::Host& host, const qvnhost::Module& module,
                                           const std::string& definition, std::string& refusal) {
  std::unique_ptr<Projector> projector(new Projector(host, module));
  projector->geographic_ = create(host, module, kGeographic, refusal);
  if (projector->geographic_ == nullptr) return nullptr;
  projector->map_ = create(host, module, definition, refusal);
  if (projector->map_ == nullptr) return nullptr;
  return projector;
}

Projector::~Projector() {
  // The module's release service leaves objects to the host; an object's own
  // release operation frees what PROJ holds for it.
  release(geographic_);
  release(map_);
}

int32_t Projector::transform(int32_t count, double* x, double* y, double* z) {
  int32_t result = 0;
  if (host_.run_guarded([&] { result = module_.transform(geographic_, map_, count, 1, x, y, z); })) return kRaised;
  return result;
}

std::vector<XY> Projector::project(const std::vector<LonLat>& points) {
  std::vector<XY> out(points.size());
  double x[kBatch], y[kBatch];
  for (size_t start = 0; start < points.size(); start += kBatch) {
    const int32_t count = static_cast<int32_t>(std::min<size_t>(kBatch, points.size() - start));
    for (int32_t i = 0; i < count; ++i) x[i] = points[start + i].lon * kRadian, y[i] = points[start + i].lat * kRadian;
    if (count == 1 || transform(count, x, y, nullptr) != 0) {
      // A code that ends the call (or a raise) leaves the batch half done: the
      // points go again one by one, so that only the failing ones are lost.
      for (int32_t i = 0; i < count; ++i) {
        const XY p = convert(points[start + i]);
        x[i] = p.x, y[i] = p.y;
      }
    }
    for (int32_t i = 0; i < count; ++i) {
      const bool finite = std::isfinite(x[i]) && std::isfinite(y[i]);
      out[start + i] = finite ? XY{x[i], y[i]} : XY{NAN, NAN};
    }
  }
  return out;
}

XY Projector::convert(LonLat point, double* height) {
  // A second point that is missing (NaN in x) is skipped by the module, yet keeps
  // the call from being a one-point call, in which any failure ends the call.
  double x[2] = {point.lon * kRadian, NAN}, y[2] = {point.lat * kRadian, 0}, z[2] = {0, 0};
  if (transform(2, x, y, height != nullptr ? z : nullptr) != 0) return {NAN, NAN};
  if (height != nullptr) *height = z[0];
  return {x[0], y[0]};
}

}  // namespace qvnatlas
