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

// The innermost entry of this thread whose code is running (none in a host routine).
thread_local EntryFloatState* t_entry = nullptr;

void save(CallerFloatState& state) {
  // FNSTENV also masks every x87 exception; the module's control word follows at once.
  asm volatile("fnstenv %0" : "=m"(state.x87_environment) : : "memory");
  asm volatile("stmxcsr %0" : "=m"(state.mxcsr) : : "memory");
}

void restore(const CallerFloatState& state) {
  asm volatile("fldenv %0" : : "m"(state.x87_environment) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(state.mxcsr) : "memory");
}

void set_module_state() {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(kModuleX87Control) : "memory");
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
