// grid_bits: converts one large grid through the module, loaded by our host as a
// host loads it, in one of the floating-point states a host may run in, and writes
// every result as its bits to standard output, so that runs in different states and
// on different platforms can be compared byte for byte.
//
//   grid_bits --states           the names of the states, one a line
//   grid_bits [STATE [SAMPLES]]  the grid in that state ("default" when none is named);
//                                SAMPLES is the file of sample definitions
//
// Exit status: 0; 1 when a call into the module left the caller's floating-point
// state changed (each such call is named on standard error); 2 when the state could
// not be set or the module not loaded; 3 after a crash (named on standard error).
#include <cstdio>
#include <string>

#include "conversion.hpp"
#include "host_states.hpp"
#include "hostile_environment.hpp"
#include "platform.hpp"
#include "sample_definitions.hpp"

namespace {

struct Run {
  const gridbits::HostState* state;
  std::vector<gridbits::Definition> grid;
};

int run(void* argument) {
  const Run& r = *static_cast<Run*>(argument);
  qvnhost::FloatControl entered;
  gridbits::HostileEnvironment environment;
  if (r.state->hostile_environment && !environment.enter(stderr)) return 2;
  if (r.state->locale != nullptr && !gridbits::set_locale(r.state->locale, r.state->thread_locale)) {
    std::fprintf(stderr, "the locale %s cannot be set\n", r.state->locale);
    return 2;
  }
  const bool set = gridbits::enter_state(*r.state, &entered);
  std::fprintf(stderr, "state %s: x87 control %04x, mxcsr %08x\n", r.state->name, entered.x87_control,
               entered.mxcsr);
  if (!set) {
    std::fprintf(stderr, "the control words do not hold the state's bits\n");
    return 2;
  }
  const int faults = gridbits::convert_grid(r.grid, stdout, stderr);
  return faults < 0 ? 2 : faults > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "default";
  if (first == "--states") {
    for (const gridbits::HostState& state : gridbits::kHostStates)
      if (!state.thread_locale || gridbits::kThreadLocales) std::printf("%s\n", state.name);
    return 0;
  }
  Run r{gridbits::find_state(first), {}};
  if (r.state == nullptr || argc > 3) {
    std::fprintf(stderr, "usage: grid_bits --states | grid_bits [STATE [ATLAS]]\n");
    return 2;
  }
  const std::string samples = argc > 2 ? argv[2] : qvnsamples::kSampleDefinitionsFile;
  r.grid = gridbits::grid_definitions(samples);
  if (r.grid.empty()) {
    std::fprintf(stderr, "cannot read %s\n", samples.c_str());
    return 2;
  }
  static char buffer[1 << 20];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  gridbits::report_crashes();
  const int result = r.state->own_thread ? gridbits::run_in_own_thread(run, &r) : run(&r);
  std::fflush(stdout);
  return result;
}
