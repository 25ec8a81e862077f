/*
 * Puts a grid record and its name in one host block, so a single release gives back both;
 * translation changes the copy, not the caller's text.
 */
#include "transform/grid_record.hpp"

#include <cstring>

#include "host/char_tables.hpp"
#include "host/memory.hpp"

namespace qvn {

GridRecord* grid_record_create(const char* name) {
  const uint32_t length = static_cast<uint32_t>(std::strlen(name));
  // The added 1 is for the ending zero: a 5-character name takes 6 bytes.
  auto* record = static_cast<GridRecord*>(memory_allocate(sizeof(GridRecord) + length + 1));
  if (record == nullptr) return nullptr;
  char* copy = reinterpret_cast<char*>(record + 1);  // the name lives right after the record
  std::memcpy(copy, name, length);
  copy[length] = '\0';
  translate_text(copy, static_cast<int32_t>(length));
  *record = GridRecord{copy, nullptr, "missing", 0, nullptr, nullptr, nullptr};
  return record;
}

void grid_record_release(GridRecord* record) { memory_release(record); }

}  // namespace qvn
