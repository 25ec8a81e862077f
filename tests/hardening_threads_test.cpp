// Distinct objects used from several threads at once: creates and transforms on
// each thread's own objects give bit for bit what the same work gives one call after
// another. hardening_threads_race_test runs this program again under valgrind's drd.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/hardening_definitions.hpp"
#include "support/hardening_support.hpp"

namespace {

constexpr char kSmallVariable[] = "QVN_THREADS_SMALL";  // set for the run under drd

// Every other table definition (every sixteenth under drd): projections with datum
// shifts, ellipsoids, datums, units and prime meridians, and always a grid-shift
// datum. The threads share the tables, the host and PROJ but no object.
std::vector<std::string> workload() {
  std::vector<std::string> all = qvntest::table_definitions();
  std::vector<std::string> chosen;
  const size_t step = std::getenv(kSmallVariable) != nullptr ? 16 : 2;
  for (size_t i = 1; i < all.size(); i += step) chosen.push_back(all[i]);
  chosen.push_back("+proj=utm +zone=17 +datum=NAD27");  // its grid list is built on first use
  return chosen;
}

// What one definition yields: the creation's error variable, and after a transform
// there and back, with and without heights, each call's code, the exception it
// raised (a math error inside the projection), and the bits of the points.
std::vector<uint64_t> run_one(qvntest::DefinitionSession& session, const std::string& definition,
                              std::vector<qvn::CoordSystem*>* made) {
  const qvnhost::Module& module = *session.module;
  std::vector<uint64_t> out;
  int32_t error = 0;
  qvn::CoordSystem* cs = module.create(definition.c_str(), &error);
  int32_t geo_error = 0;
  qvn::CoordSystem* geo = module.create("+proj=latlong +datum=WGS84", &geo_error);
  out.push_back(uint64_t(uint32_t(error)));
  if (geo != nullptr) made->push_back(geo);
  if (cs == nullptr || geo == nullptr) return out;
  made->push_back(cs);
  for (bool heights : {false, true}) {
    double x[] = {0.1, 0.15, -0.2}, y[] = {0.8, 0.7, 0.3}, z[] = {0, 10, 20};
    for (auto [from, to] : {std::pair{geo, cs}, std::pair{cs, geo}}) {
      uint32_t raised = 0;
      out.push_back(uint32_t(qvntest::guarded_transform(session, from, to, 3, x, y, heights ? z : nullptr, &raised)));
      out.push_back(raised);
    }
    for (int i = 0; i < 3; ++i) {
      out.push_back(std::bit_cast<uint64_t>(x[i]));
      out.push_back(std::bit_cast<uint64_t>(y[i]));
      if (heights) out.push_back(std::bit_cast<uint64_t>(z[i]));
    }
  }
  return out;
}

TEST(Threads, DistinctObjectsAtOnceGiveTheResultsOfOneAfterAnother) {
  qvntest::DefinitionSession session;
  session.host.record_calls = false;  // before any thread starts
  qvntest::ObjectLedger ledger(session);
  const std::vector<std::string> definitions = workload();

  std::vector<qvn::CoordSystem*> made;
  std::vector<std::vector<uint64_t>> expected;
  for (const std::string& d : definitions) expected.push_back(run_one(session, d, &made));

  constexpr int kThreads = 6, kRounds = 2;
  std::vector<std::vector<std::vector<uint64_t>>> got(kThreads);
  std::vector<std::vector<qvn::CoordSystem*>> thread_made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread walks the whole workload from its own starting point.
      for (int round = 0; round < kRounds; ++round)
        for (size_t k = 0; k < definitions.size(); ++k) {
          const size_t i = (k + t * definitions.size() / kThreads) % definitions.size();
          got[t].push_back(run_one(session, definitions[i], &thread_made[t]));
        }
    });
  }
  for (std::thread& th : threads) th.join();

  for (int t = 0; t < kThreads; ++t) {
    for (size_t n = 0; n < got[t].size(); ++n) {
      const size_t i = (n % definitions.size() + t * definitions.size() / kThreads) % definitions.size();
      EXPECT_EQ(got[t][n], expected[i]) << "thread " << t << ": " << definitions[i];
    }
  }
  for (qvn::CoordSystem* cs : made) ledger.keep(cs);
  for (auto& list : thread_made)
    for (qvn::CoordSystem* cs : list) ledger.keep(cs);
  EXPECT_TRUE(ledger.only_objects_live());
}

}  // namespace
