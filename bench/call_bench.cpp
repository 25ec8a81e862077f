// What one call costs, beside PROJ converting one point: the module's transform of a
// single point (the floating-point state switch at its entry and exit included) and
// PROJ's proj_trans of the same point; the emptiest entry of the loaded module; a
// create, which calls the host's routines; and
// the switch alone, as the entry makes it (the caller's state kept, the module's set,
// the caller's given back), with a caller doing x87 arithmetic between calls, and with
// the switch to the host's state and back around a host routine. Each from the caller
// states hosts are seen in (the default, 53-bit x87 precision, rounding upwards in
// both units): a control word that changes at every switch must cost no more.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <string>

#include "float_control.hpp"
#include "host/float_state.hpp"
#include "support/definition_session.hpp"

namespace {

const char* const kUtm = "+proj=utm +zone=32 +ellps=WGS84";

struct CallerState {
  const char* name;
  qvnhost::FloatControl control;
};

const CallerState kCallerStates[] = {
    {"default", {0x037F, 0, 0x1F80}},
    {"pc53", {0x027F, 0, 0x1F80}},
    {"round_up", {0x0B7F, 0, 0x5F80}},
};

// Runs a benchmark body with the caller's floating-point state set as a host has it.
template <void (*body)(benchmark::State&)>
void in_caller_state(benchmark::State& state, const CallerState& caller) {
  const qvnhost::FloatControl before = qvnhost::read_float_control();
  qvnhost::write_float_control(caller.control);
  body(state);
  qvnhost::write_float_control(before);
}

void module_one_point(benchmark::State& state) {
  qvntest::DefinitionSession session(/*record_calls=*/false);
  int32_t error = 0;
  qvn::CoordSystem* geographic = session.module->create("+proj=latlong +ellps=WGS84", &error);
  qvn::CoordSystem* utm = session.module->create(kUtm, &error);
  for (auto _ : state) {
    double x = 9 * M_PI / 180, y = 52 * M_PI / 180;
    session.module->transform(geographic, utm, 1, 1, &x, &y, nullptr);
    benchmark::DoNotOptimize(x);
  }
  session.release(geographic);
  session.release(utm);
}

// An entry that calls the host's routines: a create, whose number reader and memory
// services run in the caller's state, each call switching there and back.
void module_create(benchmark::State& state) {
  qvntest::DefinitionSession session(/*record_calls=*/false);
  for (auto _ : state) {
    int32_t error = 0;
    qvn::CoordSystem* geographic = session.module->create("+proj=latlong +ellps=WGS84", &error);
    session.release(geographic);
  }
}

// The emptiest entry of the loaded module: the switch there and back, and the call.
void module_release(benchmark::State& state) {
  qvntest::DefinitionSession session(/*record_calls=*/false);
  for (auto _ : state) session.module->release();
}

void proj_one_point(benchmark::State& state) {
  PJ_CONTEXT* context = proj_context_create();
  PJ* operation = proj_create(context, kUtm);
  for (auto _ : state) {
    PJ_COORD c = proj_coord(9 * M_PI / 180, 52 * M_PI / 180, 0, 0);
    c = proj_trans(operation, PJ_FWD, c);
    benchmark::DoNotOptimize(c);
  }
  proj_destroy(operation);
  proj_context_destroy(context);
}

void state_switch(benchmark::State& state) {
  for (auto _ : state) {
    const qvn::EntryFloatState entry;
    benchmark::ClobberMemory();
  }
}

// The switch between a caller's own x87 arithmetic, as a host compiled for the x87
// unit does it around every call.
void state_switch_x87_caller(benchmark::State& state) {
  volatile long double caller_value = 1;
  for (auto _ : state) {
    { const qvn::EntryFloatState entry; benchmark::ClobberMemory(); }
    caller_value = caller_value * 1.0000001L;
  }
}

void state_switch_with_host_routine(benchmark::State& state) {
  for (auto _ : state) {
    const qvn::EntryFloatState entry;
    { const qvn::HostFloatState host; benchmark::ClobberMemory(); }
  }
}

}  // namespace

BENCHMARK(proj_one_point)->Name("Proj/one_point_utm");

[[maybe_unused]] const bool kRegistered = [] {
  for (const CallerState& caller : kCallerStates) {
    const std::string suffix = std::string("/") + caller.name;
    benchmark::RegisterBenchmark(("Module/one_point_utm" + suffix).c_str(), in_caller_state<module_one_point>,
                                 caller);
    benchmark::RegisterBenchmark(("Module/release" + suffix).c_str(), in_caller_state<module_release>, caller);
    benchmark::RegisterBenchmark(("Module/create_latlong" + suffix).c_str(), in_caller_state<module_create>, caller);
    benchmark::RegisterBenchmark(("FloatState/entry_and_exit" + suffix).c_str(), in_caller_state<state_switch>,
                                 caller);
    benchmark::RegisterBenchmark(("FloatState/x87_caller_entry_and_exit" + suffix).c_str(),
                                 in_caller_state<state_switch_x87_caller>, caller);
    benchmark::RegisterBenchmark(("FloatState/entry_host_routine_exit" + suffix).c_str(),
                                 in_caller_state<state_switch_with_host_routine>, caller);
  }
  return true;
}();

BENCHMARK_MAIN();
