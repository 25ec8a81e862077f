// The module's named tables: ellipsoids, datums, units and prime meridians (the
// projection table lives with the projection registry). Each is ended by a row
// without a name.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/padded_compare.hpp"

namespace qvn {

struct EllipsoidRow {
  const char* name;
  const char* axis;   // "a=..."
  const char* shape;  // "rf=..." or "b=..."
  const char* description;
};

struct DatumRow {
  const char* name;
  int32_t definition_message;  // message of set 275 holding the definition entry
  const char* ellipsoid;       // "" for none
  const char* comment;
};

struct UnitRow {
  const char* name;
  const char* to_meter;  // a number, or two joined by "/"
  const char* full_name;
};

struct PrimeMeridianRow {
  const char* name;
  const char* angle;
};

extern const EllipsoidRow kEllipsoids[];
extern const DatumRow kDatums[];
extern const UnitRow kUnits[];
extern const PrimeMeridianRow kPrimeMeridians[];

// First row whose name equals value under the padded comparison, or null. A null or
// empty value matches nothing.
template <typename Row>
const Row* table_search(const Row* table, const char* value) {
  if (value == nullptr || *value == '\0') return nullptr;
  const int32_t n = static_cast<int32_t>(std::strlen(value));
  for (const Row* row = table; row->name != nullptr; ++row) {
    if (padded_compare(value, n, row->name, static_cast<int32_t>(std::strlen(row->name))) == 0)
      return row;
  }
  return nullptr;
}

}  // namespace qvn
