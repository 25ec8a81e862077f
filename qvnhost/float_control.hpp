// The calling thread's floating-point state as a host sees it: the x87 control word,
// the x87 sticky exception flags and MXCSR (its control bits and its sticky flags),
// read and written with the processor's own instructions, the same on Linux and on
// Windows. A host may run in any such state; our host keeps its own arithmetic (the
// decimal conversion of its number reader) in one fixed state, so that what it hands
// the module does not change with the state its caller chose.
#pragma once

#include <cstdint>

namespace qvnhost {

struct FloatControl {
  uint16_t x87_control = 0;
  uint16_t x87_flags =
      0;               // status word bits 0-5: invalid, denormal, zero divide, overflow, underflow, precision
  uint32_t mxcsr = 0;  // bits 0-5 its sticky flags, 6-15 its controls
  bool operator==(const FloatControl&) const = default;
};

inline constexpr uint16_t kX87FlagBits = 0x003F;
inline constexpr uint32_t kMxcsrFlagBits = 0x003F;
// Round to nearest, every exception masked, 64-bit x87 precision, no flush to zero,
// denormals as they are, no flag raised.
inline constexpr FloatControl kHostArithmetic{0x037F, 0, 0x1F80};

namespace float_control_detail {
// What FNSTENV stores in 32-bit mode: control, status and tag words each in a 32-bit
// slot, then the last instruction's and operand's addresses.
struct X87Environment {
  uint32_t control, status, tag, rest[4];
};
}  // namespace float_control_detail

inline FloatControl read_float_control() {
  uint16_t control, status;
  uint32_t mxcsr;
  asm volatile("fnstcw %0" : "=m"(control));
  asm volatile("fnstsw %0" : "=m"(status));
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  return {control, static_cast<uint16_t>(status & kX87FlagBits), mxcsr};
}

// Sets both control words and both sets of sticky flags.
inline void write_float_control(const FloatControl& state) {
  float_control_detail::X87Environment environment;
  asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
  environment.control = (environment.control & 0xFFFF0000u) | state.x87_control;
  environment.status = (environment.status & ~uint32_t{kX87FlagBits}) | (state.x87_flags & kX87FlagBits);
  asm volatile("fldenv %0" : : "m"(environment) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(state.mxcsr) : "memory");
}

// For the time of a scope: the host's own arithmetic state, then the caller's again,
// its flags as they were.
class HostArithmetic {
 public:
  HostArithmetic() : caller_(read_float_control()) { write_float_control(kHostArithmetic); }
  ~HostArithmetic() { write_float_control(caller_); }
  HostArithmetic(const HostArithmetic&) = delete;
  HostArithmetic& operator=(const HostArithmetic&) = delete;

 private:
  FloatControl caller_;
};

}  // namespace qvnhost
