// Cutting a definition text into entry starts. An entry starts after a "+" that
// opens the text or follows a separator (blank, tab, line feed); separators become
// zero bytes, so each start is a zero-ended entry text.
#pragma once

#include <cstdint>

namespace qvn {

inline constexpr int32_t kMaxEntries = 199;

// Number of entries found in the copy (changed in place), or -1 at a 200th start.
int32_t split_definition(char* copy, char* starts[kMaxEntries]);

}  // namespace qvn
