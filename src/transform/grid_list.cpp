/*
 * Turns a comma-separated value into grid records, kept in order in one array from host memory. A
 * refusal releases the records made so far and the array, so a caller receives either a whole list
 * or none.
 */
#include "transform/grid_list.hpp"

#include <cstring>

#include "host/error_codes.hpp"
#include "host/memory.hpp"

namespace qvn {
namespace {

int32_t count_commas(const char* text) {
  int32_t commas = 0;
  for (; *text != '\0'; ++text) commas += *text == ',';
  return commas;
}

void release_list(GridList list) {
  for (int32_t i = 0; i < list.count; ++i) grid_record_release(list.records[i]);
  memory_release(list.records);
}

}  // namespace

GridList grid_list_parse(const char* value, int32_t* code) {
  *code = kOk;
  if (value == nullptr) value = "";
  // One slot for each possible name: "a,@b,c" has 2 commas and gets 3 slots, so records[count++]
  // stays within the array.
  const uint32_t slots = static_cast<uint32_t>(count_commas(value)) + 1;
  GridList list{static_cast<GridRecord**>(memory_allocate(slots * sizeof(GridRecord*))), 0};
  if (list.records == nullptr) return GridList{nullptr, 0};
  const auto refuse = [&list, code] {
    release_list(list);
    *code = kGridShift;
    return GridList{nullptr, 0};
  };

  for (const char* p = value; *p != '\0';) {
    const bool optional = *p == '@';
    if (optional) ++p;
    const char* end = std::strchr(p, ',');
    if (end == nullptr) end = p + std::strlen(p);
    const size_t length = static_cast<size_t>(end - p);
    if (length > kGridNameLimit) return refuse();
    char name[kGridNameLimit + 1];
    std::memcpy(name, p, length);
    name[length] = '\0';
    if (GridRecord* record = grid_record_create(name)) {
      list.records[list.count++] = record;
    } else if (!optional) {
      return refuse();
    }
    // After a final comma p stands on the ending zero, so "a," gives one name, while "a,,b" gives
    // three, the middle one empty.
    p = *end == ',' ? end + 1 : end;
  }
  return list;
}

}  // namespace qvn
