#include "host/float_state.hpp"

namespace qvn {
namespace {

// Round to nearest, every exception masked, 64-bit x87 precision: the x87 unit only
// moves doubles (results of functions, long double code of the runtime), and at full
// precision that code computes as on an amd64 Linux process. SSE2, which does all of
// the module's and PROJ's arithmetic: round to nearest, every exception masked, no
// flush to zero, denormals as they are, no flag raised.
constexpr uint16_t kModuleX87Control = 0x037F;
constexpr uint32_t kModuleMxcsr = 0x1F80;
constexpr uint16_t kX87Flags = 0x003F;

// The innermost entry of this thread whose code is running (none in a host routine).
// In the static TLS block (initial-exec), not reached through the loader's
// __tls_get_addr: with that call between the switch's instructions, an entry from a
// caller whose control word differs from the module's (53-bit precision, rounding
// upwards) cost 115 ns against 17 ns from the default, on the machines measured; read
// straight from the thread's block, 16 ns from every state.
__attribute__((tls_model("initial-exec"))) thread_local EntryFloatState* t_entry = nullptr;

uint16_t x87_status() {
  uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status;
}

void save(CallerFloatState& state) {
  asm volatile("fnstcw %0" : "=m"(state.x87_control) : : "memory");
  state.x87_status = x87_status();
  asm volatile("stmxcsr %0" : "=m"(state.mxcsr) : : "memory");
}

// The x87 flags can only be written through the whole environment, which is slow;
// they are rewritten only where the module's x87 code changed them (rarely: SSE2
// does the arithmetic).
void restore(const CallerFloatState& state) {
  if ((x87_status() & kX87Flags) != (state.x87_status & kX87Flags)) {
    uint32_t environment[7];  // as FNSTENV stores it in 32-bit mode
    asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
    environment[0] = (environment[0] & 0xFFFF0000u) | state.x87_control;
    environment[1] = (environment[1] & ~uint32_t{kX87Flags}) | (state.x87_status & kX87Flags);
    asm volatile("fldenv %0" : : "m"(environment) : "memory");
  } else {
    asm volatile("fldcw %0" : : "m"(state.x87_control) : "memory");
  }
  asm volatile("ldmxcsr %0" : : "m"(state.mxcsr) : "memory");
}

// The caller's x87 flags stay where they are: the module's arithmetic does not read
// them, and leaving them saves rewriting them on the way out.
void set_module_state() {
  asm volatile("fldcw %0" : : "m"(kModuleX87Control) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(kModuleMxcsr) : "memory");
}

}  // namespace

EntryFloatState::EntryFloatState() : outer_(t_entry) {
  save(caller_);
  set_module_state();
  t_entry = this;
}

EntryFloatState::~EntryFloatState() {
  t_entry = outer_;
  restore(caller_);
}

HostFloatState::HostFloatState() : entry_(t_entry) {
  if (entry_ == nullptr) return;  // a piece of the module called directly, not by a host
  t_entry = entry_->outer_;
  restore(entry_->caller_);
}

HostFloatState::~HostFloatState() {
  if (entry_ == nullptr) return;
  save(entry_->caller_);
  set_module_state();
  t_entry = entry_;
}

}  // namespace qvn
