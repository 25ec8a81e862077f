// What one call costs, beside PROJ converting one point: the module's transform of a
// single point (the floating-point state switch at its entry and exit included) and
// PROJ's proj_trans of the same point; and the switch alone, as the entry makes it
// (the caller's state kept, the module's set, the caller's given back), with the
// switch to the host's state and back around a host routine.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>

#include "host/float_state.hpp"
#include "support/definition_session.hpp"

namespace {

const char* const kUtm = "+proj=utm +zone=32 +ellps=WGS84";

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

void state_switch_with_host_routine(benchmark::State& state) {
  for (auto _ : state) {
    const qvn::EntryFloatState entry;
    { const qvn::HostFloatState host; benchmark::ClobberMemory(); }
  }
}

}  // namespace

BENCHMARK(module_one_point)->Name("Module/one_point_utm");
BENCHMARK(proj_one_point)->Name("Proj/one_point_utm");
BENCHMARK(state_switch)->Name("FloatState/entry_and_exit");
BENCHMARK(state_switch_with_host_routine)->Name("FloatState/entry_host_routine_exit");

BENCHMARK_MAIN();
