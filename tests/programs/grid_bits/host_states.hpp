// The states a host may run in, one row each: the bits of the x87 control word and
// of MXCSR that the state sets, whether the exceptions are unmasked through the C
// library as a host does it, whether the whole run is in a thread of its own (on
// Windows one made with CreateThread, which starts at 53-bit precision), and the
// locale the host sets for its process or for that thread (a name of platform.hpp's
// locale table: comma-decimal German and French, Turkish with its dotless i), and
// whether the process's environment is the hostile one of support/hostile_environment.hpp.
#pragma once

#include <cstdint>
#include <string>

#include "float_control.hpp"

namespace gridbits {

struct HostState {
  const char* name;
  uint16_t x87_mask, x87_bits;  // control-word bits the state replaces, and their values
  uint32_t mxcsr_mask, mxcsr_bits;
  bool unmask_through_c_library;  // invalid, divide by zero and overflow
  bool own_thread;
  const char* locale = nullptr;  // none: the C locale the program starts in
  bool thread_locale = false;     // set for the run's own thread only
  bool hostile_environment = false;
};

// Precision control is x87 bits 8-9, rounding x87 bits 10-11 and MXCSR bits 13-14;
// the masks of invalid, divide by zero and overflow are x87 bits 0, 2, 3 and MXCSR
// bits 7, 9, 10; flush to zero is MXCSR bit 15, denormals are zero bit 6.
inline constexpr HostState kHostStates[] = {
    {"default", 0, 0, 0, 0, false, false},
    {"x87-24", 0x0300, 0x0000, 0, 0, false, false},
    {"x87-53", 0x0300, 0x0200, 0, 0, false, false},
    {"x87-64", 0x0300, 0x0300, 0, 0, false, false},
    {"round-up", 0x0C00, 0x0800, 0x6000, 0x4000, false, false},
    {"round-down", 0x0C00, 0x0400, 0x6000, 0x2000, false, false},
    {"round-zero", 0x0C00, 0x0C00, 0x6000, 0x6000, false, false},
    {"unmasked", 0x000D, 0x0000, 0x0680, 0x0000, true, false},
    {"ftz", 0, 0, 0x8000, 0x8000, false, false},
    {"daz", 0, 0, 0x0040, 0x0040, false, false},
    {"ftz-daz", 0, 0, 0x8040, 0x8040, false, false},
    {"thread", 0, 0, 0, 0, false, true},
    {"locale-de", 0, 0, 0, 0, false, false, "de"},
    {"locale-fr", 0, 0, 0, 0, false, false, "fr"},
    {"locale-tr", 0, 0, 0, 0, false, false, "tr"},
    {"thread-locale-de", 0, 0, 0, 0, false, true, "de", true},
    {"thread-locale-tr", 0, 0, 0, 0, false, true, "tr", true},
    {"hostile-environment", 0, 0, 0, 0, false, false, nullptr, false, true},
};

const HostState* find_state(const std::string& name);

// Sets the state in the calling thread with no sticky flag raised and gives back what
// the thread then has; false when the control words do not hold the state's bits.
bool enter_state(const HostState& state, qvnhost::FloatControl* entered);

}  // namespace gridbits
