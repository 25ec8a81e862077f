// The raise that qvnprobe_raise makes, as qvncart makes it for a domain error.
#pragma once

#include <cstdint>

namespace qvnprobe {

inline constexpr int32_t kRaiseReturned = 1;   // the host's routine came back
inline constexpr int32_t kRaiseNoRoutine = 2;  // the chain leads to no routine: no raise

// Returns only when there was no routine to raise through, or when it returned.
int32_t raise_as_qvncart();

}  // namespace qvnprobe
