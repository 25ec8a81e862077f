#include "module_conversion.hpp"

#include <cmath>
#include <cstring>

#include "definitions/coord_system.hpp"

namespace qvnconv {
namespace {

// Stands for a call that ended in the host's raise routine instead of returning.
constexpr int32_t kRaised = INT32_MIN;

// The host's message for a module error code, with the code.
std::string code_text(const qvnhost::Host& host, int32_t code) {
  if (code == kRaised) return "a floating-point exception was raised";
  const std::string text = host.message(90 + std::abs(code));
  return (text.empty() ? "no message text" : text) + " (code " + std::to_string(code) + ")";
}

}  // namespace

bool is_geographic(const qvn::CoordSystem* system) { return system->is_geographic != 0; }
bool is_geocentric(const qvn::CoordSystem* system) { return system->is_geocentric != 0; }

qvn::CoordSystem* create_system(qvnhost::Host& host, const qvnhost::Module& module,
                                const std::string& definition, std::string& refusal) {
  int32_t error = 0;
  qvn::CoordSystem* system = nullptr;
  qvnhost::RaiseEvent event;
  if (host.run_guarded([&] { system = module.create(definition.c_str(), &error); }, &event)) {
    refusal = code_text(host, kRaised);
    return nullptr;
  }
  if (system == nullptr) {
    // A refusal without a code (the error variable still 0) has no message of its own.
    refusal = error == 0 ? "refused without an error code" : code_text(host, error);
  }
  return system;
}

ModuleConversion::ModuleConversion(qvnhost::Host& host, const qvnhost::Module& module,
                                   qvn::CoordSystem* source, qvn::CoordSystem* destination,
                                   std::FILE* err)
    : host_(host),
      module_(module),
      source_(source),
      destination_(destination),
      err_(err),
      pass_heights_(is_geocentric(source) || is_geocentric(destination)) {}

int32_t ModuleConversion::transform(int32_t count, double* x, double* y, double* z) {
  int32_t result = 0;
  // Without a z array the module works with heights of its own and leaves ours
  // alone, as cs2cs does between two systems whose third coordinate is a height.
  double* heights = pass_heights_ ? z : nullptr;
  if (host_.run_guarded(
          [&] { result = module_.transform(source_, destination_, count, 1, x, y, heights); }))
    return kRaised;
  return result;
}

int32_t ModuleConversion::transform_one(double& x, double& y, double& z) {
  // A second point that is missing (NaN in x) is skipped by the module, yet keeps the
  // call from being a one-point call, in which any failure would end the call.
  double xs[2] = {x, NAN}, ys[2] = {y, 0}, zs[2] = {z, 0};
  const int32_t result = transform(2, xs, ys, zs);
  if (result == 0) x = xs[0], y = ys[0], z = zs[0];
  return result;
}

void ModuleConversion::operator()(int32_t count, double* x, double* y, double* z) {
  const size_t n = static_cast<size_t>(count);
  saved_.resize(3 * n);
  std::memcpy(saved_.data(), x, n * sizeof(double));
  std::memcpy(saved_.data() + n, y, n * sizeof(double));
  std::memcpy(saved_.data() + 2 * n, z, n * sizeof(double));
  const int32_t result = count == 1 ? transform_one(*x, *y, *z) : transform(count, x, y, z);
  if (result == 0) return;

  for (size_t i = 0; i < n; ++i) {
    x[i] = saved_[i], y[i] = saved_[n + i], z[i] = saved_[2 * n + i];
    const int32_t code = transform_one(x[i], y[i], z[i]);
    if (code != 0) {
      x[i] = y[i] = NAN;
      report(code);
    }
  }
}

void ModuleConversion::report(int32_t code) {
  if (!reported_codes_.insert(code).second) return;
  std::fprintf(err_, "qvnconv: points not converted: %s\n", code_text(host_, code).c_str());
}

}  // namespace qvnconv
