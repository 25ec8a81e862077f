// The raise chain (context 328 -> first 744 -> second 96 -> cell -> routine) and the
// guard that the raise routine jumps back to: it never returns to the module.
#include <array>
#include <csetjmp>
#include <utility>

#include "host_impl.hpp"

namespace qvnhost {
namespace {

struct GuardFrame {
  std::jmp_buf jump;
  Host::Impl* host;
  RaiseEvent event;
  GuardFrame* previous;
};
thread_local GuardFrame* t_guard = nullptr;

template <int S>
void raise_routine(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv) {
  Host::Impl* impl = g_slots[S].load();
  if (impl == nullptr) fail("raise routine of slot %d called after its host ended", S);
  impl->raise(code, zero, argc, argv);
}

template <int... S>
constexpr std::array<qvn::HostRaise, sizeof...(S)> make_raise(std::integer_sequence<int, S...>) {
  return {&raise_routine<S>...};
}

}  // namespace

void install_raise_chain(Host::Impl& impl) {
  static constexpr auto routines = make_raise(std::make_integer_sequence<int, kHostSlots>{});
  impl.raise_cell = routines[impl.slot];
  impl.raise_second.cell = &impl.raise_cell;
  impl.raise_first.second = &impl.raise_second;
}

// Nothing that owns memory may be alive at the jump, which runs no destructor: the
// event goes into the guard's frame and the recorded call into the record.
void Host::Impl::raise(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv) {
  GuardFrame* frame = t_guard;
  if (recording()) {
    Call call{kRaiseVector, 0, {code, zero, argc}, {}};
    for (uint32_t i = 0; i < argc && argv != nullptr; ++i) call.args.push_back(argv[i]);
    record(std::move(call));
  }
  if (frame == nullptr) fail("raise %#x outside Host::run_guarded", code);
  if (frame->host != this) fail("raise %#x reached a host other than the guarding one", code);
  frame->event = RaiseEvent{code, {}};
  for (uint32_t i = 0; i < argc && argv != nullptr; ++i) frame->event.args.push_back(argv[i]);
  std::longjmp(frame->jump, 1);
}

bool Host::run_guarded(const std::function<void()>& f, RaiseEvent* raised) {
  GuardFrame frame{};
  frame.host = impl_.get();
  frame.previous = t_guard;
  t_guard = &frame;
  if (setjmp(frame.jump) == 0) {
    f();
    t_guard = frame.previous;
    return false;
  }
  t_guard = frame.previous;
  if (raised != nullptr) *raised = std::move(frame.event);
  return true;
}

}  // namespace qvnhost
