/*
 * Writes one numbered key into a cleared area: rlat_%d with 2 gives rlat_2, and the last byte is
 * zero whatever the length.
 */
#include "definitions/projections/numbered_key.hpp"

#include <cstring>

#include "host/bridge.hpp"

namespace qvn {

void form_numbered_key(const char* pattern, int32_t n, char (&formed)[kFormatArea]) {
  std::memset(formed, 0, kFormatArea);
  bridge::format(formed, kFormatArea, pattern, n);
  formed[kFormatArea - 1] = '\0';
}

}  // namespace qvn
