#include "definitions/create_service.hpp"

#include <cmath>
#include <cstring>

#include "definitions/datum_step.hpp"
#include "definitions/definition_split.hpp"
#include "definitions/ellipsoid_step.hpp"
#include "definitions/entry_list.hpp"
#include "definitions/named_tables.hpp"
#include "definitions/numbers.hpp"
#include "definitions/projections/registry.hpp"
#include "definitions/quiet_end.hpp"
#include "host/error_codes.hpp"
#include "definitions/geodesy.hpp"
#include "host/memory.hpp"

namespace qvn {
namespace {


// What one call has taken so far; given back on every way out.
struct CreateCall {
  int32_t* error;
  char* copy = nullptr;
  ParamEntry* list = nullptr;
  CoordSystem* record = nullptr;
};

void give_back(CreateCall& call) {
  release_entries(call.list);
  if (call.record != nullptr) call.record->release(call.record);
  memory_release(call.copy);
}

// A code is stored as its magnitude and reported once.
CoordSystem* fail(CreateCall& call, int32_t code) {
  *call.error = code_magnitude(code);
  report_error(code);
  give_back(call);
  return nullptr;
}

// Nothing stored, nothing reported, everything given back.
CoordSystem* end_quietly(CreateCall& call) {
  give_back(call);
  return nullptr;
}

// A step's end: quietly, or through the failure path with its code.
CoordSystem* end(CreateCall& call, int32_t code) {
  return code == kQuietEnd ? end_quietly(call) : fail(call, code);
}

// A step's result replaces the error variable. A quiet end carries no code, so it
// leaves 0: a lookup fault that the step would have replaced must not stay behind
// without its report.
int32_t replace_error(int32_t code, int32_t* error) {
  *error = code == kQuietEnd ? kOk : code;
  return code;
}

// Entries in the order of their starts, linked into one list.
bool make_list(CreateCall& call, char* const* starts, int32_t count) {
  ParamEntry* last = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    ParamEntry* entry = make_entry(starts[i]);
    if (entry == nullptr) return false;
    if (last == nullptr) call.list = entry;
    else last->next = entry;
    last = entry;
  }
  return true;
}

bool is_wgs84(const CoordSystem* cs) {
  const double* p = cs->datum_params;
  return cs->datum_type == kDatum3Param && p[0] == 0 && p[1] == 0 && p[2] == 0 &&
         cs->a == kWgs84A && std::fabs(cs->es - kWgs84RecognitionEs) < kSameFigureTolerance;
}

// A unit's length in metres: a number, or a number divided by the one after "/".
double to_meter_of(const char* text) {
  const char* end = nullptr;
  double factor = read_number_end(text, &end);
  if (*end == '/') factor /= read_number(end + 1);
  return factor;
}

// The prime meridian: a table name, or else a whole angle (something that reads as 0
// must be written as 0). kBadPrimeMeridianOrCentralLatitude otherwise.
int32_t read_prime_meridian(ParamEntry* list, double* offset, int32_t* error) {
  *offset = 0;
  const char* value = param_text(list, "spm", error);
  if (value == nullptr) return kOk;
  if (const PrimeMeridianRow* row = table_search(kPrimeMeridians, value)) {
    *offset = read_angle(row->angle, nullptr, error);
    return kOk;
  }
  const char* end = nullptr;
  const double angle = read_angle(value, &end, error);
  const bool whole = (angle != 0 || value[0] == '0') && *end == '\0';
  if (!whole) return kBadPrimeMeridianOrCentralLatitude;
  *offset = read_angle(value, nullptr, error);
  return kOk;
}

// The common fields from the ellipsoid on: derived values, datum recognition, flags,
// the common keys, units and the prime meridian. 0 or the code that ends the call.
int32_t fill_common(CoordSystem* cs, ParamEntry* list, int32_t* error) {
  cs->a_defined = cs->a;
  cs->es_defined = cs->es;
  derive_from_figure(cs);
  if (cs->one_es == 0) return kEccentricityOne;
  if (is_wgs84(cs)) cs->datum_type = kDatumWgs84;

  cs->geoc = cs->es != 0 && param_lookup(list, "bgeoc", error).i != 0;
  cs->over = param_lookup(list, "bover", error).i;
  if (*error != kOk) return *error;

  struct AngleOrLength {
    const char* key;
    double* field;
  };
  const AngleOrLength common[] = {
      {"rlon_wrap", &cs->lon_wrap_center}, {"rlon_0", &cs->lon_0}, {"rlat_0", &cs->lat_0},
      {"dx_0", &cs->x_0},                  {"dy_0", &cs->y_0},
  };
  for (const AngleOrLength& key : common) {
    *key.field = param_double(list, key.key, error);
    if (*error != kOk) return *error;
  }

  cs->k_0 = 1;
  if (param_present(list, "tk_0", error)) cs->k_0 = param_double(list, "dk_0", error);
  else if (param_present(list, "tk", error)) cs->k_0 = param_double(list, "dk", error);
  if (*error != kOk) return *error;
  if (!(cs->k_0 > 0)) return kBadScaleFactor;

  const char* to_meter = nullptr;
  if (const char* units = param_text(list, "sunits", error)) {
    const UnitRow* row = table_search(kUnits, units);
    if (row == nullptr) return kUnknownUnit;
    to_meter = row->to_meter;
  } else {
    to_meter = param_text(list, "sto_meter", error);
  }
  if (*error != kOk) return *error;
  cs->to_meter = to_meter != nullptr ? to_meter_of(to_meter) : 1;
  cs->from_meter = to_meter != nullptr ? 1 / cs->to_meter : 1;
  // A length that is no positive number both ways (unreadable, 0, 1/0, 1e-310)
  // would turn every point into a NaN, an infinity or the origin without a word.
  if (!(cs->to_meter > 0 && std::isfinite(cs->to_meter) && std::isfinite(cs->from_meter))) return kBadNumber;

  const int32_t pm = read_prime_meridian(list, &cs->prime_meridian, error);
  if (pm != kOk) return pm;
  return *error;
}

}  // namespace

CoordSystem* create_service(const char* definition, int32_t* error) {
  if (error == nullptr) return nullptr;
  CreateCall call{error};
  const size_t length = definition != nullptr ? std::strlen(definition) : 0;
  call.copy = static_cast<char*>(memory_allocate(static_cast<uint32_t>(length + 1)));
  if (call.copy == nullptr) return nullptr;
  if (length != 0) std::memcpy(call.copy, definition, length);
  call.copy[length] = '\0';

  char* starts[kMaxEntries];
  const int32_t count = split_definition(call.copy, starts);
  if (count < 0) {
    *error = kTooManyEntries;
    memory_release(call.copy);
    return nullptr;
  }
  if (count == 0) return fail(call, kNoEntry);
  if (!make_list(call, starts, count)) return end_quietly(call);
  if (*error != kOk) return fail(call, *error);

  ParamEntry* list = call.list;
  if (param_present(list, "tinit", error)) {
    param_text(list, "sinit", error);
    return fail(call, kInitGiven);
  }
  const char* name = param_text(list, "sproj", error);
  if (name == nullptr) return fail(call, kNoProj);
  const ProjectionRow* row = find_projection(name);
  if (row == nullptr) return fail(call, kUnknownProjection);
  param_lookup(list, "bno_defs", error);  // read and ignored: no defaults are added

  CoordSystem* cs = new_projection_record(row);
  if (cs == nullptr) return *error != kOk ? fail(call, *error) : end_quietly(call);
  call.record = cs;
  cs->params = list;

  int32_t code = replace_error(datum_step(list, cs), error);
  if (code != kOk) return end(call, code);
  code = replace_error(ellipsoid_step(list, &cs->a, &cs->es), error);
  if (code != kOk) return end(call, code);
  code = fill_common(cs, list, error);
  if (code != kOk) return fail(call, code);

  const int32_t setup = projection_setup(row, cs);
  if (setup == kQuietEnd) return end_quietly(call);
  if (setup != kOk) return fail(call, setup);
  if (*error != kOk) return fail(call, *error);
  memory_release(call.copy);
  return cs;
}

}  // namespace qvn
