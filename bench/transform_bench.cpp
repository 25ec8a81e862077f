// The transform service through our host against PROJ's proj_trans_generic on the
// equivalent pipeline, on the same 100 000 points in the same run (the workloads are
// transform_workloads.hpp's, which amd64/transform_bench_amd64.cpp runs too). Compare each
// Module/<name> time with Proj/<name>: their ratio is the figure. The module side
// also counts the host allocations per call.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/definition_session.hpp"
#include "transform_workloads.hpp"

namespace {

using qvnbench::Conversion;
using qvnbench::kConversions;
using qvnbench::kPoints;
using qvnbench::make_points;
using qvnbench::Points;
using qvnbench::proj_transform;

// The module loaded, recording no calls, beside a PROJ context for the points.
struct Session : qvntest::DefinitionSession {
  Session() : DefinitionSession(/*record_calls=*/false), context(proj_context_create()) {}
  // Runs before the base class destructor, so the context goes while the module is still loaded.
  ~Session() { proj_context_destroy(context); }
  // The caller must hand the object back through release. A refused definition ends the whole run,
  // since a row without its object has nothing to measure.
  qvn::CoordSystem* make(const char* text) {
    int32_t error = 0;
    qvn::CoordSystem* cs = module->create(text, &error);
    if (cs == nullptr) {
      std::fprintf(stderr, "refused (%d): %s\n", error, text);
      std::abort();
    }
    return cs;
  }
  PJ_CONTEXT* context;
};

void module_transform(benchmark::State& state, const Conversion& c) {
  Session session;
  qvn::CoordSystem* src = session.make(c.src);
  qvn::CoordSystem* dst = session.make(c.dst);
  const Points points = make_points(c, session.context);
  Points work = points;
  // Read after both objects exist, so that their creation stays out of the count.
  const uint64_t before = session.host.allocation_count();
  for (auto _ : state) {
    // The transform overwrites its input, so each pass needs fresh points. The copy is timed here
    // and in proj_transform alike, and reuses the vectors' storage as the sizes match.
    work = points;
    const int32_t result = session.module->transform(src, dst, kPoints, 1, work.x.data(), work.y.data(), nullptr);
    if (result != 0) {
      // SkipWithError doesn't leave the loop by itself, hence the break; the objects are still
      // released below.
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(work.x.data());
  }
  state.counters["allocations_per_call"] =
      double(session.host.allocation_count() - before) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * kPoints);
  session.release(src);
  session.release(dst);
}

// The initializer runs before main and registers each pair side by side; the variable exists only
// to trigger it.
[[maybe_unused]] const bool kRegistered = [] {
  for (const Conversion& c : kConversions) {
    benchmark::RegisterBenchmark((std::string("Module/") + c.name).c_str(), module_transform, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Proj/") + c.name).c_str(), proj_transform, c)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

// Supplies main, which runs what kRegistered has already registered.
BENCHMARK_MAIN();
