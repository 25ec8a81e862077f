// The module's own floating-point state. The host may run with any x87 control word
// and MXCSR (53- or 24-bit precision, another rounding, exceptions unmasked, denormals
// flushed); the module's arithmetic needs its own to give the same bits everywhere.
// Each entry from the host makes an EntryFloatState on its stack: it keeps the
// caller's state, sets the module's, and gives the caller's back, sticky flags
// included, when the entry returns. Calls of host routines run in the host's state
// (HostFloatState around each), the raise routine included: it does not return, so
// the state it leaves behind must already be the caller's.
#pragma once

#include <cstdint>

namespace qvn {

// The caller's x87 control word and status word (its sticky flags) and MXCSR.
struct CallerFloatState {
  uint16_t x87_control;
  uint16_t x87_status;
  uint32_t mxcsr;
};

class EntryFloatState {
 public:
  EntryFloatState();
  ~EntryFloatState();
  EntryFloatState(const EntryFloatState&) = delete;
  EntryFloatState& operator=(const EntryFloatState&) = delete;

 private:
  friend class HostFloatState;
  CallerFloatState caller_;
  EntryFloatState* outer_;  // an entry made while a host routine of an outer one ran
};

// For the time of one host routine: the caller's state in force, then the module's
// again. What the routine leaves (its own flags, a state it chose) becomes the state
// that the entry gives back. While the routine runs the entry is not the innermost
// one, so a routine that leaves by a jump (the raise routine) leaves no entry behind.
class HostFloatState {
 public:
  HostFloatState();
  ~HostFloatState();
  HostFloatState(const HostFloatState&) = delete;
  HostFloatState& operator=(const HostFloatState&) = delete;

 private:
  EntryFloatState* entry_;
};

}  // namespace qvn
