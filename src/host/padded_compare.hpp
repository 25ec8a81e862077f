// Comparison of two counted texts, the shorter counting as filled out with blanks.
#pragma once

#include <cstdint>

namespace qvn {

// 0 when equal; otherwise +-(position + 1) of the first difference, signed by which
// text is greater there. A null text counts as empty.
int32_t padded_compare(const char* a, int32_t a_length, const char* b, int32_t b_length);

}  // namespace qvn
