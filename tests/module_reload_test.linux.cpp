// A host that opens qvncart.so for each command and closes it afterwards: 100,000
// cycles (10,000 under the sanitizer), each with its own host, a create, a transform
// and the objects ended, give the first cycle's bits every time and leave the resident
// memory where it was after the first cycle. The module stays mapped once loaded, so
// that later opens find it there.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "support/load_cycle.hpp"
#include "support/sanitized.hpp"

namespace {

// Under AddressSanitizer freed blocks wait in its quarantine, resident, so the resident
// memory grows there with every cycle's host; LeakSanitizer finds that build's leaks
// at the end instead. Fewer cycles do for its checks of the loads.
using qvntest::kSanitized;

long resident_bytes() {
  long pages_total = 0, pages_resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr || std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = -1;
  if (statm != nullptr) std::fclose(statm);
  return pages_resident * sysconf(_SC_PAGESIZE);
}

TEST(ModuleReload, OpenCloseCyclesKeepTheBitsAndTheResidentMemory) {
  constexpr int kCycles = kSanitized ? 10000 : 100000;
  constexpr long kAllowedGrowth = 1 << 20;
  qvntest::CyclePoint first;
  ASSERT_TRUE(qvntest::load_cycle(&first));
  const long resident_before = resident_bytes();
  ASSERT_GT(resident_before, 0);
  for (int cycle = 1; cycle < kCycles; ++cycle) {
    qvntest::CyclePoint point;
    ASSERT_TRUE(qvntest::load_cycle(&point)) << "cycle " << cycle;
    ASSERT_EQ(point, first) << "cycle " << cycle;
  }
  const long growth = resident_bytes() - resident_before;
  RecordProperty("resident_growth_bytes", std::to_string(growth));
  if (!kSanitized) EXPECT_LT(growth, kAllowedGrowth);
  void* still_mapped = dlopen(QVNCART_SO, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(still_mapped, nullptr);
  if (still_mapped != nullptr) dlclose(still_mapped);
}

}  // namespace
