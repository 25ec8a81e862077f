// qvncart_tables.hpp: the module library's named tables as plain rows, for programs
// that show what the module knows (a converter's lists, an atlas): read-only views of
// the tables themselves, in table order. Programs link the module's library for them.
#pragma once

#include <cstdint>

namespace qvn {

enum class NamedTable { kProjections, kEllipsoids, kDatums, kUnits, kPrimeMeridians };

struct ListedRow {
  const char* name;
  // Projections: "projected", "geographic" or "geocentric". Ellipsoids: "a=...", "rf=..." or "b=...", description.
  // Datums: ellipsoid, comment. Units: to-metre factor, full name. Prime
  // meridians: angle. Absent fields are "".
  const char* fields[3];
  // Datums: the number of the definition in QVN_MESSAGE_SET. Projections: the
  // description number, among the host's projection descriptions, a set of their own
  // (in QVN_MESSAGE_SET, 141 and 189 are error texts). 0 for none.
  int32_t message;
  // Projections: the projection's own keys, null-ended, each with its lookup letter in
  // front ("izone", "bsouth", "rlat_%d" for lat_1 to lat_3); null for other tables.
  const char* const* keys = nullptr;
};

inline constexpr char kProjectedKind[] = "projected";
inline constexpr char kGeographicKind[] = "geographic";
inline constexpr char kGeocentricKind[] = "geocentric";

int32_t listed_rows(NamedTable table);
ListedRow listed_row(NamedTable table, int32_t index);  // index below listed_rows(table)

}  // namespace qvn
