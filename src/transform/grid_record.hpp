// Making and giving back grid records (the record itself: qvncart_host.hpp).
#pragma once

#include <cstdint>

#include "qvncart_host.hpp"

namespace qvn {

inline constexpr int32_t kGridNameLimit = 127;

// A record for the zero-ended name, from one block of host memory that also holds
// the translated copy of the name; null when the host gives no memory.
GridRecord* grid_record_create(const char* name);

// Gives the record's block back to the host.
void grid_record_release(GridRecord* record);

}  // namespace qvn
