// Every host allocation of a create or a transform fails in turn, the first, the
// second, ... up to the last the call makes. Each time: no crash, nothing live but
// the objects that came back, and the caller sees what holds when memory runs out —
// a create returns nothing without a code or a report (or, when the definition is
// refused before the failing allocation, its own code); a transform either ends
// with -47 (no memory for its scratch heights) before its datum stage touches a
// point, or gives exactly the result and
// points of a call with memory to spare.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "support/hardening_support.hpp"

namespace {

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

class AllocationFailure : public ::testing::Test {
 protected:
  void TearDown() override {
    ledger.release_all();
    EXPECT_EQ(session.host.live_blocks(), 0u);
  }

  qvn::CoordSystem* object(const char* definition) {
    qvn::CoordSystem* cs = ledger.keep(session.create(definition).cs);
    EXPECT_NE(cs, nullptr) << definition;
    return cs;
  }

  qvntest::DefinitionSession session;
  qvntest::ObjectLedger ledger{session};
};

TEST_F(AllocationFailure, EveryAllocationOfACreate) {
  struct Case {
    const char* definition;
    int32_t code;  // error variable of the call with memory to spare
  };
  const Case cases[] = {
      {"+proj=utm +zone=32 +datum=WGS84", 0},                  // datum entries, ellipsoid entries
      {"+proj=latlong +datum=NAD27", 0},                        // a grid list text appended
      {"+proj=latlong +datum=GGRS87 +pm=athens", 0},
      {"+proj=geocent +datum=potsdam +units=km", 0},
      {"+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy "
       "+towgs84=446.448,-125.157,542.060,0.1502,0.2470,0.8421,-20.4894",
       0},
      {"+proj=lcc +lat_1=33 +lat_2=45 +lat_0=39 +lon_0=-96 +datum=NAD83 +units=us-ft", 0},
      {"+proj=merc +R=6370997 +lat_ts=30", 0},
      {"+proj=ob_tran +o_proj=merc +o_lat_p=45 +o_lon_p=10 +R=6370997", 0},
      {"+proj=latlong +ellps=clrk66 +nadgrids=@conus,@alaska", 0},
      {"+proj=aea +lat_1=10 +lat_2=-10 +ellps=WGS84", 21},
      {"+proj=utm +zone=61 +datum=WGS84", 35},
      {"+proj=latlong +datum=foo", 9},
      {"+proj=foo +ellps=WGS84", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    const uint64_t before = session.host.allocation_count();
    const qvntest::Created spare = session.create(c.definition);
    const uint64_t allocations = session.host.allocation_count() - before;
    ASSERT_EQ(spare.error, c.code);
    ASSERT_EQ(spare.cs != nullptr, c.code == 0);
    ledger.keep(spare.cs);
    ledger.release_all();
    ASSERT_GT(allocations, 0u);

    for (uint64_t n = 1; n <= allocations; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
      session.host.fail_allocation_at(n);
      const qvntest::Created made = session.create(c.definition);
      session.host.fail_allocation_at(0);
      EXPECT_EQ(made.cs, nullptr);
      ledger.keep(made.cs);
      EXPECT_TRUE(made.error == 0 || made.error == c.code) << made.error;
      EXPECT_EQ(made.messages.size(), made.error != 0 ? 1u : 0u);
      EXPECT_TRUE(ledger.only_objects_live());
    }
  }
}

// Transforms whose datum stage takes scratch heights (no z array from the caller) and
// builds grid lists on first use.
TEST_F(AllocationFailure, EveryAllocationOfATransform) {
  struct Case {
    const char* source;
    const char* destination;
    const char* source_geographic;  // the source's own datum, where the datum stage begins
  };
  const Case cases[] = {
      {"+proj=latlong +datum=potsdam", "+proj=latlong +datum=WGS84", "+proj=latlong +datum=potsdam"},
      {"+proj=utm +zone=29 +datum=ire65", "+proj=merc +datum=hermannskogel", "+proj=latlong +datum=ire65"},
      {"+proj=latlong +ellps=clrk66 +nadgrids=@conus,alaska", "+proj=merc +datum=carthage",
       "+proj=latlong +ellps=clrk66 +nadgrids=@conus,alaska"},
      {"+proj=merc +datum=carthage", "+proj=latlong +ellps=clrk66 +nadgrids=ntv1_can.dat,@conus",
       "+proj=latlong +datum=carthage"},
  };
  const std::vector<double> x0 = {-0.15, 0.25, 0.35}, y0 = {0.9, 0.6, -0.4};

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " to " + c.destination);
    // What the arrays hold when the datum stage begins: the source stage's work.
    std::vector<double> x_start = x0, y_start = y0;
    {
      qvn::CoordSystem* src = object(c.source);
      qvn::CoordSystem* geo = object(c.source_geographic);
      std::vector<double> z(3, 0.0);
      if (src->is_geographic == 0)
        ASSERT_EQ(session.module->transform(src, geo, 3, 1, x_start.data(), y_start.data(), z.data()), 0);
      ledger.release_all();
    }
    // The call with memory to spare, on fresh objects (grid lists are built once).
    std::vector<double> x_spare = x0, y_spare = y0;
    qvn::CoordSystem* src = object(c.source);
    qvn::CoordSystem* dst = object(c.destination);
    const uint64_t before = session.host.allocation_count();
    const int32_t spare = session.module->transform(src, dst, 3, 1, x_spare.data(), y_spare.data(), nullptr);
    const uint64_t allocations = session.host.allocation_count() - before;
    ledger.release_all();
    ASSERT_GT(allocations, 0u);

    for (uint64_t n = 1; n <= allocations; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
      src = object(c.source);
      dst = object(c.destination);
      std::vector<double> x = x0, y = y0;
      session.host.fail_allocation_at(n);
      const int32_t result = session.module->transform(src, dst, 3, 1, x.data(), y.data(), nullptr);
      session.host.fail_allocation_at(0);
      EXPECT_TRUE(ledger.only_objects_live());
      const bool no_heights = result == qvn::kNoScratchMemory;
      const std::vector<double>& x_want = no_heights ? x_start : x_spare;
      const std::vector<double>& y_want = no_heights ? y_start : y_spare;
      EXPECT_TRUE(no_heights || result == spare) << result;
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bits(x[i]), bits(x_want[i])) << i;
        EXPECT_EQ(bits(y[i]), bits(y_want[i])) << i;
      }
      ledger.release_all();
    }
  }
}

}  // namespace
