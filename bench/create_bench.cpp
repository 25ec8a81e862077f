// Creating an object through the host's create service against PROJ making the same
// definition in a fresh context of its own; both sides also end what they made.
// Compare the Module/<name> and Proj/<name> times: their ratio is the figure.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <string>

#include "support/definition_session.hpp"

namespace {

struct Definition {
  const char* name;
  const char* text;
};

const Definition kDefinitions[] = {
    {"utm", "+proj=utm +zone=32 +ellps=WGS84"},
    {"lcc", "+proj=lcc +lat_1=33 +lat_2=45 +lat_0=39 +lon_0=-96 +x_0=1000 +ellps=clrk66"},
    {"lcc_us_ft", "+proj=lcc +lat_1=33 +lat_2=45 +lat_0=39 +lon_0=-96 +x_0=1000 +ellps=clrk66 +units=us-ft"},
    {"tmerc_potsdam", "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +datum=potsdam"},
    {"ob_tran", "+proj=ob_tran +o_proj=merc +o_lat_p=40 +o_lon_p=10 +lon_0=5 +R=6370997"},
    {"datum7", "+proj=tmerc +lon_0=9 +k=1 +x_0=3500000 +ellps=bessel "
               "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7 +units=m"},
};

void module_create(benchmark::State& state, const char* text) {
  qvntest::DefinitionSession session(/*record_calls=*/false);
  for (auto _ : state) {
    int32_t error = 0;
    qvn::CoordSystem* cs = session.module->create(text, &error);
    if (cs == nullptr) {
      state.SkipWithError("refused");
      break;
    }
    session.release(cs);
  }
}

void proj_create_fresh(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    PJ_CONTEXT* context = proj_context_create();
    PJ* p = proj_create(context, text);
    if (p == nullptr) {
      state.SkipWithError("refused");
      proj_context_destroy(context);
      break;
    }
    proj_destroy(p);
    proj_context_destroy(context);
  }
}

const bool kRegistered = [] {
  for (const Definition& d : kDefinitions) {
    benchmark::RegisterBenchmark((std::string("Module/") + d.name).c_str(), module_create, d.text)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Proj/") + d.name).c_str(), proj_create_fresh, d.text)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
