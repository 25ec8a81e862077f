// A grid record: one named grid of a grid-shift list. The module never reads grid
// files, so every record stays in the format "missing" with no shift table.
#pragma once

#include <cstdint>

namespace qvn {

struct GridRecord {
  char* name;             // translated copy, held in the record's own block
  const char* file_name;  // always null: no file is ever looked for
  const char* format;     // always "missing"
  int32_t offset;         // position of the grid in its file; always 0
  void* table;            // shift table; always null
  GridRecord* next;       // further grid of the same file; always null
  GridRecord* child;      // finer grid inside this one; always null
};
static_assert(sizeof(void*) == 4 && sizeof(GridRecord) == 28, "seven 32-bit fields");

inline constexpr int32_t kGridNameLimit = 127;

// A record for the zero-ended name, from one block of host memory that also holds
// the translated copy of the name; null when the host gives no memory.
GridRecord* grid_record_create(const char* name);

// Gives the record's block back to the host.
void grid_record_release(GridRecord* record);

}  // namespace qvn
