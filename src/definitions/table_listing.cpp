/*
 * Answers how many rows a named table has and what a given row holds, turning five differently
 * typed tables into one ListedRow shape. Both calls pick the table in with_table, and overloads of
 * from then convert the row by its type.
 */
#include "qvncart_tables.hpp"

#include "definitions/named_tables.hpp"
#include "definitions/projections/registry.hpp"

namespace qvn {
namespace {

template <typename Row>
int32_t rows_of(const Row* table) {
  // Counts up to the row with a null name, so a table without that end row would be read past its
  // end.
  int32_t n = 0;
  while (table[n].name != nullptr) ++n;
  return n;
}

// Indexed by ProjectionKind.
constexpr const char* kKindNames[] = {kProjectedKind, kGeographicKind, kGeocentricKind};

ListedRow from(const ProjectionRow& r) {
  // The kind's numeric value is the index, so kKindNames must keep the enum's order: kGeographic
  // is 1 and takes the second name.
  return {r.name, {kKindNames[static_cast<int>(r.kind)], "", ""}, r.description, r.keys};
}
ListedRow from(const EllipsoidRow& r) { return {r.name, {r.axis, r.shape, r.description}, 0}; }
ListedRow from(const DatumRow& r) { return {r.name, {r.ellipsoid, r.comment, ""}, r.definition_message}; }
ListedRow from(const UnitRow& r) { return {r.name, {r.to_meter, r.full_name, ""}, 0}; }
ListedRow from(const PrimeMeridianRow& r) { return {r.name, {r.angle, "", ""}, 0}; }

// Each table's count and row through one visitor, so the two answers cannot drift.
template <typename F>
auto with_table(NamedTable table, F f) {
  switch (table) {
    case NamedTable::kProjections: return f(kProjections);
    case NamedTable::kEllipsoids: return f(kEllipsoids);
    case NamedTable::kDatums: return f(kDatums);
    case NamedTable::kUnits: return f(kUnits);
    case NamedTable::kPrimeMeridians: break;
  }
  // Prime meridians are returned after the switch, so a value outside the enum also ends here.
  return f(kPrimeMeridians);
}

}  // namespace

int32_t listed_rows(NamedTable table) {
  return with_table(table, [](const auto* rows) { return rows_of(rows); });
}

// The index must run from 0 to listed_rows(table) - 1, as it is used untested.
ListedRow listed_row(NamedTable table, int32_t index) {
  return with_table(table, [index](const auto* rows) { return from(rows[index]); });
}

}  // namespace qvn
