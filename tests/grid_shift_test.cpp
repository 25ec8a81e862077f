// The grid-shift application on the linked module: the list built on first use and
// kept, failed parses left unbuilt, and -38 whenever a record meets a point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>

#include "definitions/coord_system.hpp"
#include "host/error_codes.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"
#include "transform/grid_record.hpp"
#include "transform/grid_shift.hpp"

namespace {

// Each test gets its own host, set up through the module's entry before any grid shift runs, so
// live_blocks() counts start fresh.
class GridShiftTest : public ::testing::Test {
 protected:
  void SetUp() override { mcn_main(host.context(), 0); }
  void TearDown() override {
    for (void* e : entries) std::free(e);
  }

  // An object whose parameter list holds "nadgrids=<value>" (test memory, not the host's).
  qvn::CoordSystem object(const std::string& value) {
    const std::string text = "nadgrids=" + value;
    // The text runs past the end of the struct, so the block grows by its length. Zeroed memory
    // leaves next null, which ends the list at this one entry.
    auto* entry = static_cast<qvn::ParamEntry*>(std::calloc(1, sizeof(qvn::ParamEntry) + text.size()));
    std::memcpy(entry->text, text.c_str(), text.size() + 1);
    entries.push_back(entry);
    // Zeroed fields are the unbuilt state: a null grid_list and a grid_count of 0.
    qvn::CoordSystem cs{};
    cs.datum_type = qvn::kDatumGridShift;
    cs.params = entry;
    return cs;
  }

  // Counts blocks taken, not blocks still held: one taken and freed again inside f still counts.
  uint64_t allocations_during(const std::function<void()>& f) {
    const uint64_t before = host.allocation_count();
    f();
    return host.allocation_count() - before;
  }

  qvnhost::Host host;
  std::vector<void*> entries;
};

TEST_F(GridShiftTest, BuildsTheListOnceAndKeepsIt) {
  qvn::CoordSystem cs = object("@conus,@alaska,@ntv2_0.gsb,@ntv1_can.dat");
  int32_t code = 0;
  // Five is one block for the list and one for each of the four names.
  EXPECT_EQ(allocations_during([&] { code = qvn::grid_shift_apply(&cs, 3); }), 5u);
  EXPECT_EQ(code, qvn::kGridShift);
  ASSERT_EQ(cs.grid_count, 4);
  qvn::GridRecord** list = cs.grid_list;
  EXPECT_STREQ(list[3]->name, "ntv1_can.dat");
  EXPECT_EQ(allocations_during([&] { code = qvn::grid_shift_apply(&cs, 3); }), 0u);
  EXPECT_EQ(code, qvn::kGridShift);
  EXPECT_EQ(cs.grid_list, list);
  EXPECT_EQ(host.live_blocks(), 5u);  // the list and its records stay with the object
}

// The same text in two objects must share neither the list nor a record.
TEST_F(GridShiftTest, EachObjectHasItsOwnList) {
  qvn::CoordSystem a = object("@null"), b = object("@null");
  qvn::grid_shift_apply(&a, 1);
  qvn::grid_shift_apply(&b, 1);
  EXPECT_NE(a.grid_list, b.grid_list);
  EXPECT_NE(a.grid_list[0], b.grid_list[0]);
}

TEST_F(GridShiftTest, ResultByRecordsAndPoints) {
  struct Case {
    const char* value;
    int32_t count;
    int32_t code;
    int32_t records;
  };
  // The code needs both a record and a positive count. A comma ends a name even when it is empty,
  // so "," gives one record while "" gives none.
  const std::vector<Case> cases = {
      {"conus", 1, qvn::kGridShift, 1},
      {"conus", 0, 0, 1},   // built even without points
      {"conus", -2, 0, 1},
      {"", 5, 0, 0},        // a built list without records shifts nothing
      {",", 5, qvn::kGridShift, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    qvn::CoordSystem cs = object(c.value);
    EXPECT_EQ(qvn::grid_shift_apply(&cs, c.count), c.code);
    // Even with no records the list is non-null, which tells it apart from one never built.
    EXPECT_NE(cs.grid_list, nullptr);
    EXPECT_EQ(cs.grid_count, c.records);
  }
}

TEST_F(GridShiftTest, FailedParseLeavesTheListUnbuiltAndIsTriedAgain) {
  // One character too long: 127 still fit, and the "@" is not counted.
  qvn::CoordSystem cs = object("@" + std::string(128, 'n'));
  for (int call = 0; call < 2; ++call) {
    // The code comes back even for 0 points. One allocation in each round shows that the second
    // call parses again.
    EXPECT_EQ(allocations_during([&] { EXPECT_EQ(qvn::grid_shift_apply(&cs, 0), qvn::kGridShift); }), 1u);
    EXPECT_EQ(cs.grid_list, nullptr);
    EXPECT_EQ(cs.grid_count, 0);
    EXPECT_EQ(host.live_blocks(), 0u);
  }
}

TEST_F(GridShiftTest, NoMemoryForTheListShiftsNothingAndIsTriedAgain) {
  qvn::CoordSystem cs = object("conus");
  // Only this one allocation fails, so the second call succeeds without a reset.
  host.fail_allocation_at(1);
  EXPECT_EQ(qvn::grid_shift_apply(&cs, 3), 0);
  EXPECT_EQ(cs.grid_list, nullptr);
  EXPECT_EQ(host.live_blocks(), 0u);
  EXPECT_EQ(qvn::grid_shift_apply(&cs, 3), qvn::kGridShift);
  EXPECT_EQ(cs.grid_count, 1);
}

}  // namespace
