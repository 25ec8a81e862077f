/*
 * Finds a floating-point state by name and puts the calling thread into it, reading the registers
 * back to confirm that it holds.
 */
#include "host_states.hpp"

#include "platform.hpp"

namespace gridbits {

const HostState* find_state(const std::string& name) {
  for (const HostState& state : kHostStates)
    if (name == state.name) return &state;
  return nullptr;
}

bool enter_state(const HostState& state, qvnhost::FloatControl* entered) {
  if (state.unmask_through_c_library) unmask_exceptions_through_c_library();
  qvnhost::FloatControl wanted = qvnhost::read_float_control();
  // Only the masked bits change: round-up, with mask 0C00 and bits 0800, turns 027f into 0a7f.
  wanted.x87_control = static_cast<uint16_t>((wanted.x87_control & ~state.x87_mask) | state.x87_bits);
  wanted.mxcsr = ((wanted.mxcsr & ~state.mxcsr_mask) | state.mxcsr_bits) & ~qvnhost::kMxcsrFlagBits;
  wanted.x87_flags = 0;
  qvnhost::write_float_control(wanted);
  *entered = qvnhost::read_float_control();
  return *entered == wanted;
}

}  // namespace gridbits
