#include "definitions/datum_step.hpp"

#include <cstring>

#include "definitions/entry_list.hpp"
#include "definitions/named_tables.hpp"
#include "definitions/numbers.hpp"
#include "host/bridge.hpp"
#include "host/error_codes.hpp"
#include "qvncart_host.hpp"

namespace qvn {
namespace {

constexpr int32_t kEllpsArea = 100;      // "ellps=" and the name, zero byte included
constexpr int32_t kParameters = 7;
constexpr double kPpm = 1000000;

// The datum row's ellipsoid and definition entries, after the definition's own.
bool append_datum_entries(ParamEntry* list, const DatumRow& row) {
  if (row.ellipsoid[0] != '\0') {
    char entry[kEllpsArea] = "ellps=";
    std::strncat(entry, row.ellipsoid, kEllpsArea - 1 - std::strlen(entry));
    if (!append_entry(list, entry)) return false;
  }
  if (row.definition_message != 0) {
    char entry[kDatumDefinitionArea];
    int32_t n = bridge::message_fetch(entry, kDatumDefinitionArea, kMessageSet, row.definition_message);
    // The host promises a length below the area; keep the zero byte inside it anyway.
    if (n < 0) n = 0;
    if (n > kDatumDefinitionArea - 1) n = kDatumDefinitionArea - 1;
    entry[n] = '\0';
    if (!append_entry(list, entry)) return false;
  }
  return true;
}

// Up to seven comma-separated values; later ones are ignored, missing ones stay 0.
void read_shifts(const char* value, double* parameters) {
  int32_t n = 0;
  for (const char* p = value; *p != '\0' && n < kParameters;) {
    parameters[n++] = read_number(p);
    while (*p != '\0' && *p != ',') ++p;
    if (*p == ',') ++p;
  }
}

}  // namespace

Outcome datum_step(ParamEntry* list, CoordSystem* cs) {
  cs->datum_type = kDatumUnknown;
  if (const char* name = param_text(list, "sdatum")) {
    const DatumRow* row = table_search(kDatums, name);
    if (row == nullptr) return kUnknownName;
    if (!append_datum_entries(list, *row)) return Outcome::quiet();
  }
  if (param_text(list, "snadgrids") != nullptr) {
    cs->datum_type = kDatumGridShift;
    return kOk;
  }
  const char* shifts = param_text(list, "stowgs84");
  if (shifts == nullptr) return kOk;

  double* p = cs->datum_params;
  for (int32_t i = 0; i < kParameters; ++i) p[i] = 0;
  read_shifts(shifts, p);
  if (p[3] == 0 && p[4] == 0 && p[5] == 0 && p[6] == 0) {
    cs->datum_type = kDatum3Param;
    return kOk;
  }
  cs->datum_type = kDatum7Param;
  for (int32_t i = 3; i < 6; ++i) p[i] *= kArcSecond;
  p[6] = p[6] / kPpm + 1;
  return kOk;
}

}  // namespace qvn
