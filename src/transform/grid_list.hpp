// The grid list parser: a comma-separated `nadgrids` value to grid records.
#pragma once

#include <cstdint>

#include "transform/grid_record.hpp"

namespace qvn {

struct GridList {
  GridRecord** records;  // null when no list was made
  int32_t count;
};

// Parses value (null counts as empty). A name with a leading "@" is optional; names
// are not trimmed and an empty name between commas is a name. On success the list
// has room for one record more than the value has commas and code is 0. No list:
// code -38 (a name longer than 127 characters, or no record for a required name),
// or 0 when the host gave no memory for the list; nothing is left allocated then.
GridList grid_list_parse(const char* value, int32_t* code);

}  // namespace qvn
