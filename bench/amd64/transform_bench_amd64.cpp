// PROJ as most of its users run it, Debian's amd64 build, on the transform workloads
// of bench/transform_bench, the same points through the same code. A 64-bit program
// of its own (the module's tree builds i386 programs); bench/ratios.sh runs it in
// turn with transform_bench and sets the module's time against both PROJs.
#include <string>

#include "transform_workloads.hpp"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  for (const qvnbench::Conversion& c : qvnbench::kConversions)
    benchmark::RegisterBenchmark((std::string("ProjAmd64/") + c.name).c_str(), qvnbench::proj_transform, c)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
