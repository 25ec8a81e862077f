#include "definitions/create_service.hpp"

#include <cmath>
#include <cstring>

#include "definitions/datum_step.hpp"
#include "definitions/definition_split.hpp"
#include "definitions/ellipsoid_step.hpp"
#include "definitions/entry_list.hpp"
#include "definitions/geodesy.hpp"
#include "definitions/named_tables.hpp"
#include "definitions/numbers.hpp"
#include "definitions/outcome.hpp"
#include "definitions/projections/registry.hpp"
#include "host/error_codes.hpp"
#include "host/memory.hpp"

namespace qvn {
namespace {

// What one call has taken so far; given back on every way out but success.
struct CreateCall {
  char* copy = nullptr;
  ParamEntry* list = nullptr;
  CoordSystem* record = nullptr;
};

void give_back(CreateCall& call) {
  release_entries(call.list);
  if (call.record != nullptr) call.record->release(call.record);
  memory_release(call.copy);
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
Outcome read_prime_meridian(ParamEntry* list, double* offset) {
  *offset = 0;
  const char* value = param_text(list, "spm");
  if (value == nullptr) return kOk;
  if (const PrimeMeridianRow* row = table_search(kPrimeMeridians, value)) {
    const Angle angle = read_angle(row->angle, nullptr);
    *offset = angle.radians;
    return angle.fault;
  }
  const char* end = nullptr;
  const double radians = read_angle(value, &end).radians;
  const bool whole = (radians != 0 || value[0] == '0') && *end == '\0';
  if (!whole) return kBadPrimeMeridianOrCentralLatitude;
  const Angle angle = read_angle(value, nullptr);
  *offset = angle.radians;
  return angle.fault;
}

// The common fields from the ellipsoid on: derived values, datum recognition, flags,
// the common keys, units and the prime meridian.
Outcome fill_common(CoordSystem* cs, ParamEntry* list) {
  cs->a_defined = cs->a;
  cs->es_defined = cs->es;
  derive_from_figure(cs);
  if (cs->one_es == 0) return kEccentricityOne;
  if (is_wgs84(cs)) cs->datum_type = kDatumWgs84;

  KeyReader keys{list};
  cs->geoc = cs->es != 0 && keys.flag("bgeoc");
  cs->over = keys.flag("bover");
  if (keys.fault() != kOk) return keys.fault();

  struct AngleOrLength {
    const char* key;
    double* field;
  };
  const AngleOrLength common[] = {
      {"rlon_wrap", &cs->lon_wrap_center}, {"rlon_0", &cs->lon_0}, {"rlat_0", &cs->lat_0},
      {"dx_0", &cs->x_0},                  {"dy_0", &cs->y_0},
  };
  for (const AngleOrLength& key : common) {
    *key.field = keys.number(key.key);
    if (keys.fault() != kOk) return keys.fault();
  }

  cs->k_0 = 1;
  if (keys.present("tk_0")) cs->k_0 = keys.number("dk_0");
  else if (keys.present("tk")) cs->k_0 = keys.number("dk");
  if (keys.fault() != kOk) return keys.fault();
  if (!(cs->k_0 > 0)) return kBadScaleFactor;

  const char* to_meter = nullptr;
  if (const char* units = keys.text("sunits")) {
    const UnitRow* row = table_search(kUnits, units);
    if (row == nullptr) return kUnknownUnit;
    to_meter = row->to_meter;
  } else {
    to_meter = keys.text("sto_meter");
  }
  cs->to_meter = to_meter != nullptr ? to_meter_of(to_meter) : 1;
  cs->from_meter = to_meter != nullptr ? 1 / cs->to_meter : 1;
  // A length that is no positive number both ways (unreadable, 0, 1/0, 1e-310)
  // would turn every point into a NaN, an infinity or the origin without a word.
  if (!(cs->to_meter > 0 && std::isfinite(cs->to_meter) && std::isfinite(cs->from_meter))) return kBadNumber;

  return read_prime_meridian(list, &cs->prime_meridian);
}

// Every step from the entries to the completed record, each checked before the next.
// caller_code is what the caller's error variable held on entry.
Outcome build_object(CreateCall& call, char* const* starts, int32_t count, int32_t caller_code) {
  if (count == 0) return kNoEntry;
  if (!make_list(call, starts, count)) return Outcome::quiet();
  if (caller_code != kOk) return caller_code;

  ParamEntry* list = call.list;
  if (param_present(list, "tinit")) {
    param_text(list, "sinit");
    return kInitGiven;
  }
  const char* name = param_text(list, "sproj");
  if (name == nullptr) return kNoProj;
  const ProjectionRow* row = find_projection(name);
  if (row == nullptr) return kUnknownProjection;
  // Read and ignored: no defaults are added. Its fault is told only when no record
  // can be had; otherwise the datum step's outcome takes its place.
  const int32_t no_defs_fault = param_lookup(list, "bno_defs").fault;

  CoordSystem* cs = new_projection_record(row);
  if (cs == nullptr) return no_defs_fault != kOk ? Outcome(no_defs_fault) : Outcome::quiet();
  call.record = cs;
  cs->params = list;

  Outcome step = datum_step(list, cs);
  if (!step.goes_on()) return step;
  step = ellipsoid_step(list, &cs->a, &cs->es);
  if (!step.goes_on()) return step;
  step = fill_common(cs, list);
  if (!step.goes_on()) return step;
  return projection_setup(row, cs);
}

}  // namespace

CoordSystem* create_service(const char* definition, int32_t* error) {
  if (error == nullptr) return nullptr;
  CreateCall call;
  const size_t length = definition != nullptr ? std::strlen(definition) : 0;
  call.copy = static_cast<char*>(memory_allocate(static_cast<uint32_t>(length + 1)));
  if (call.copy == nullptr) return nullptr;
  if (length != 0) std::memcpy(call.copy, definition, length);
  call.copy[length] = '\0';

  char* starts[kMaxEntries];
  const int32_t count = split_definition(call.copy, starts);
  if (count < 0) {
    // Refused before any entry is made: the code is stored as it is, and not told.
    *error = kTooManyEntries;
    memory_release(call.copy);
    return nullptr;
  }
  const Outcome outcome = build_object(call, starts, count, *error);
  if (outcome.goes_on()) {
    memory_release(call.copy);
    return call.record;
  }
  // A code is stored as its magnitude and reported once; a quiet end stores and
  // reports nothing.
  if (!outcome.is_quiet()) {
    *error = code_magnitude(outcome.code());
    report_error(outcome.code());
  }
  give_back(call);
  return nullptr;
}

}  // namespace qvn
