// A step's end that carries no code: nothing is stored or reported, everything
// taken is given back and the create service returns nothing. It is taken when the
// host has no memory for an entry, and for a projection's refusal without a code.
#pragma once

#include <cstdint>

namespace qvn {

inline constexpr int32_t kQuietEnd = INT32_MIN;

}  // namespace qvn
