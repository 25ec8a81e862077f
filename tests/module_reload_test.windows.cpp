// A host that loads qvncart.dll for each command and frees it afterwards: 100,000
// LoadLibrary/FreeLibrary cycles, each with its own host, a create, a transform and
// the objects ended, give the first cycle's bits every time, lose no TLS index and
// leave the working set where it was after the first cycle. The module stays mapped
// once loaded, so that later loads find it there.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <string>

#include "support/load_cycle.hpp"

namespace {

// The index TlsAlloc hands out next: the lowest free one, so it climbs with every
// index that is taken and never given back.
DWORD next_tls_index() {
  const DWORD index = TlsAlloc();
  TlsFree(index);
  return index;
}

SIZE_T working_set_bytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

TEST(ModuleReload, LoadFreeCyclesKeepTheBitsTlsIndicesAndWorkingSet) {
  constexpr int kCycles = 100000, kTlsCheckEvery = 500;
  constexpr SIZE_T kAllowedGrowth = 1 << 20;
  qvntest::CyclePoint first;
  ASSERT_TRUE(qvntest::load_cycle(&first));
  const DWORD tls_index = next_tls_index();
  const SIZE_T working_set_before = working_set_bytes();
  ASSERT_GT(working_set_before, 0u);
  for (int cycle = 1; cycle < kCycles; ++cycle) {
    qvntest::CyclePoint point;
    ASSERT_TRUE(qvntest::load_cycle(&point)) << "cycle " << cycle;
    ASSERT_EQ(point, first) << "cycle " << cycle;
    // Checked on the way, so that a lost index fails here long before the process
    // runs out of them.
    if (cycle % kTlsCheckEvery == 0) ASSERT_EQ(next_tls_index(), tls_index) << "cycle " << cycle;
  }
  const SIZE_T working_set_after = working_set_bytes();
  RecordProperty("working_set_growth_bytes", std::to_string(static_cast<long long>(working_set_after) - static_cast<long long>(working_set_before)));
  EXPECT_LT(working_set_after, working_set_before + kAllowedGrowth);
  EXPECT_NE(GetModuleHandleA("qvncart.dll"), nullptr);
}

}  // namespace
