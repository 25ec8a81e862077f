// One use of the module by a host that loads it for a single command and frees it
// afterwards: a host of its own, the module loaded and handed that host (mcn_main and
// the method table), a UTM object and a geographic one, one transform between them,
// both objects ended, the module unloaded and the host ended.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "object_end.hpp"
#include "qvnhost.hpp"

namespace qvntest {

// The point that one cycle converts (radians in, metres out).
struct CyclePoint {
  double x = 0, y = 0;
  bool operator==(const CyclePoint& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
};

inline ::testing::AssertionResult load_cycle(CyclePoint* out) {
  qvnhost::Host host;
  {
    std::string why;
    const auto module = qvnhost::Module::load(host, QVNCART_SO, &why);
    if (module == nullptr) return ::testing::AssertionFailure() << why;
    int32_t error = 0;
    qvn::CoordSystem* geographic = module->create("+proj=latlong +datum=WGS84", &error);
    qvn::CoordSystem* utm = module->create("+proj=utm +zone=32 +datum=WGS84", &error);
    double x = 0.15707963267948966, y = 0.83775804095727813;  // 9 E, 48 N
    const int32_t result = module->transform(geographic, utm, 1, 1, &x, &y, nullptr);
    qvnhost::end_object(host, geographic);
    qvnhost::end_object(host, utm);
    if (geographic == nullptr || utm == nullptr || error != 0 || result != 0)
      return ::testing::AssertionFailure() << "create code " << error << ", transform code " << result;
    *out = {x, y};
  }
  // The services took their memory from this cycle's host and gave it all back.
  if (host.allocation_count() == 0) return ::testing::AssertionFailure() << "no memory from this cycle's host";
  if (host.live_blocks() != 0) return ::testing::AssertionFailure() << host.live_blocks() << " host blocks left";
  return ::testing::AssertionSuccess();
}

}  // namespace qvntest
