#include "module_conversion.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "qvncart_host.hpp"
#include "qvncart_tables.hpp"
#include "object_end.hpp"

namespace qvnconv {
namespace {

// Stands for a call that ended in the host's raise routine instead of returning.
constexpr int32_t kRaised = INT32_MIN;


// The object, with the number requests that its creation made in *requests.
qvn::CoordSystem* create_system(qvnhost::Host& host, const qvnhost::Module& module,
                                const std::string& definition, std::string& refusal,
                                std::vector<qvnhost::Call>* requests) {
  int32_t error = 0;
  qvn::CoordSystem* system = nullptr;
  const bool recording = host.record_calls;
  host.record_calls = true;
  host.clear_calls();
  const bool raised = host.run_guarded([&] { system = module.create(definition.c_str(), &error); });
  *requests = host.calls_to(qvn::kNumberReader);
  host.clear_calls();
  host.record_calls = recording;
  if (raised) {
    refusal = describe_failure(host, kRaised);
    return nullptr;
  }
  // A refusal without a code (the error variable still 0) has no message of its own.
  // The error variable holds the code's magnitude; it is shown as the module's
  // (negative) code, like the codes that end a transform.
  if (system == nullptr)
    refusal = error == 0 ? "refused without an error code" : describe_failure(host, -std::abs(error));
  return system;
}

bool has_key(const qvn::ParamEntry* params, const char* key) {
  const size_t length = std::strlen(key);
  for (const qvn::ParamEntry* entry = params; entry != nullptr; entry = entry->next)
    if (std::strncmp(entry->text, key, length) == 0 && (entry->text[length] == '\0' || entry->text[length] == '='))
      return true;
  return false;
}

// Into -pi to pi, a longitude no more than a hair beyond them left as it is.
double wrapped(double longitude) {
  constexpr double kHair = 1e-12;
  if (std::fabs(longitude) <= M_PI + kHair) return longitude;
  return longitude - 2 * M_PI * std::floor((longitude + M_PI) / (2 * M_PI));
}

}  // namespace

std::string describe_failure(const qvnhost::Host& host, int32_t code) {
  if (code == kRaised) return "a floating-point exception was raised";
  const std::string text = host.message(qvn::message_of_code(code));
  return (text.empty() ? "no message text" : text) + " (code " + std::to_string(code) + ")";
}

// cs2cs brings a longitude into range where it applies a prime meridian, unless that
// side has +over; where the two meridians are the same, it applies neither. A
// destination's +lon_wrap c: cs2cs takes the longitude into -180 to 180, then its
// offset from c into the same range, so that 0 stays 0 around 180 (the module's
// range around its c, one unit in the last place above pi, just misses 0); a source's
// +lon_wrap, which the module does not apply, brings it into -180 to 180.
ModuleConversion::LongitudeRange ModuleConversion::longitude_range(const qvn::CoordSystem& source,
                                                                   const qvn::CoordSystem& destination) {
  if (destination.is_geographic == 0) return LongitudeRange::kAsGiven;
  if (has_key(destination.params, "lon_wrap")) return LongitudeRange::kAroundWrapCentre;
  if (has_key(source.params, "lon_wrap")) return LongitudeRange::kWrapped;
  if (source.prime_meridian == destination.prime_meridian) return LongitudeRange::kAsGiven;
  if (destination.prime_meridian != 0 && destination.over == 0) return LongitudeRange::kWrapped;
  if (source.prime_meridian != 0 && source.over == 0) return LongitudeRange::kWrappedBeforeDestinationMeridian;
  return LongitudeRange::kAsGiven;
}

std::unique_ptr<ModuleConversion> ModuleConversion::make(qvnhost::Host& host,
                                                         const qvnhost::Module& module,
                                                         const std::string& source,
                                                         const std::string& destination,
                                                         std::string& refusal, const SideNames& names) {
  std::unique_ptr<ModuleConversion> conversion(new ModuleConversion(host, module));
  conversion->source_text_ = source;
  conversion->destination_text_ = destination;
  conversion->names_ = names;
  const struct {
    const char* side;
    const std::string& definition;
    qvn::CoordSystem*& system;
    std::vector<PartReading>& readings;
  } sides[] = {{names.source, source, conversion->source_, conversion->source_readings_},
               {names.destination, destination, conversion->destination_, conversion->destination_readings_}};
  for (const auto& s : sides) {
    std::string why;
    std::vector<qvnhost::Call> requests;
    s.system = create_system(host, module, s.definition, why, &requests);
    if (s.system == nullptr) {
      refusal = std::string(s.side) + " definition \"" + s.definition + "\" refused: " + why;
      return nullptr;
    }
    s.readings = values_not_read_whole(*s.system, requests);
  }
  conversion->geocentric_ =
      conversion->source_->is_geocentric != 0 || conversion->destination_->is_geocentric != 0;
  conversion->longitude_range_ = longitude_range(*conversion->source_, *conversion->destination_);
  return conversion;
}

ModuleConversion::~ModuleConversion() {
  // The module's release service leaves objects to the host.
  qvnhost::end_object(host_, source_);
  qvnhost::end_object(host_, destination_);
}

namespace {

// A geographic system, or ob_tran turning one (+o_proj=latlong): its coordinates are
// angles, which the module takes and gives in radians.
bool gives_angles(const qvn::CoordSystem& system) {
  if (system.is_geographic != 0) return true;
  const char* proj = nullptr;
  const char* rotated = nullptr;
  for (const qvn::ParamEntry* entry = system.params; entry != nullptr; entry = entry->next) {
    if (proj == nullptr && std::strncmp(entry->text, "proj=", 5) == 0) proj = entry->text + 5;
    if (rotated == nullptr && std::strncmp(entry->text, "o_proj=", 7) == 0) rotated = entry->text + 7;
  }
  if (proj == nullptr || rotated == nullptr || std::strcmp(proj, "ob_tran") != 0) return false;
  for (int32_t i = 0; i < qvn::listed_rows(qvn::NamedTable::kProjections); ++i) {
    const qvn::ListedRow row = qvn::listed_row(qvn::NamedTable::kProjections, i);
    if (std::strcmp(row.name, rotated) == 0) return std::strcmp(row.fields[0], qvn::kGeographicKind) == 0;
  }
  return false;
}

}  // namespace

bool ModuleConversion::source_geographic() const { return gives_angles(*source_); }
bool ModuleConversion::destination_geographic() const { return gives_angles(*destination_); }

int32_t ModuleConversion::transform(int32_t count, double* x, double* y, double* z) {
  int32_t result = 0;
  if (host_.run_guarded([&] { result = module_.transform(source_, destination_, count, 1, x, y, z); }))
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
  if (result != 0) {
    for (size_t i = 0; i < n; ++i) {
      x[i] = saved_[i], y[i] = saved_[n + i], z[i] = saved_[2 * n + i];
      const int32_t code = transform_one(x[i], y[i], z[i]);
      if (code != 0) {
        x[i] = y[i] = NAN;
        failure_codes_.insert(code);
      }
    }
  }
  // Between two systems whose third coordinate is a height, the datum shift takes the
  // given heights and the heights come out as they were given, as in cs2cs.
  if (!geocentric_) std::memcpy(z, saved_.data() + 2 * n, n * sizeof(double));
  if (longitude_range_ == LongitudeRange::kWrapped) {
    for (size_t i = 0; i < n; ++i) x[i] = wrapped(x[i]);
  } else if (longitude_range_ == LongitudeRange::kAroundWrapCentre) {
    const double centre = destination_->lon_wrap_center;
    for (size_t i = 0; i < n; ++i) x[i] = centre + wrapped(wrapped(x[i]) - centre);
  } else if (longitude_range_ == LongitudeRange::kWrappedBeforeDestinationMeridian) {
    const double meridian = destination_->prime_meridian;
    for (size_t i = 0; i < n; ++i) x[i] = wrapped(x[i] + meridian) - meridian;
  }
}

}  // namespace qvnconv
