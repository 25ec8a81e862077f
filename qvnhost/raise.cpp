// The raise chain (context 328 -> first 744 -> second 96 -> cell -> routine) and the
// guard that the raise routine jumps back to: it never returns to the module.
#include <csetjmp>
#include <utility>

#include "host_impl.hpp"

namespace qvnhost {
namespace {

struct GuardFrame {
  std::jmp_buf jump;
  RaiseEvent event;
  GuardFrame* previous;
};
thread_local GuardFrame* t_guard = nullptr;

void raise_routine(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv) {
  Host::Impl* impl = g_live_host.load();
  if (impl == nullptr) fail("raise routine called while no host is alive");
  impl->raise(code, zero, argc, argv);
}

}  // namespace

void install_raise_chain(Host::Impl& impl) {
  impl.raise_cell = &raise_routine;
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
  frame->event = RaiseEvent{code, {}};
  for (uint32_t i = 0; i < argc && argv != nullptr; ++i) frame->event.args.push_back(argv[i]);
  std::longjmp(frame->jump, 1);
}

bool Host::run_guarded(const std::function<void()>& f, RaiseEvent* raised) {
  GuardFrame frame{};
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
