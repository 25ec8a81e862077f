// The grid list parser and grid records, on the linked module and our host's memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/error_codes.hpp"
#include "host/memory.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"
#include "transform/grid_list.hpp"

namespace {

using qvn::GridList;
using qvn::GridRecord;

class GridListTest : public ::testing::Test {
 protected:
  // Binds the module to this fixture's host. gtest builds a new fixture for each test, so recorded
  // calls, live blocks and translation settings do not carry over from one test to the next.
  void SetUp() override { mcn_main(host.context(), 0); }

  std::vector<std::string> names(const GridList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.count; ++i) out.push_back(list.records[i]->name);
    return out;
  }

  // The records go first, because their pointers are read from the array that is released last.
  // The loop stops at count, as the array can have more slots than records: "a," has two slots and
  // one record.
  void release(const GridList& list) {
    for (int32_t i = 0; i < list.count; ++i) qvn::memory_release(list.records[i]);
    qvn::memory_release(list.records);
  }

  qvnhost::Host host;
};

struct ParseCase {
  // Not owned: the 127-character cases point into strings local to the test, which must outlive
  // the table.
  const char* value;
  std::vector<std::string> names;
};

TEST_F(GridListTest, SplitsAtCommasWithoutTrimming) {
  // 127 characters is the longest name accepted; the test with 128 shows the refusal.
  const std::string name127(127, 'g');
  const std::string optional127 = "@" + name127;
  // An empty piece counts when a comma ends it, so "a,,b" gives three names and "," gives one.
  // After the last comma a piece needs at least one character, so "a," gives one name, while a
  // lone "@" still gives an empty name.
  const std::vector<ParseCase> cases = {
      {"conus", {"conus"}},
      {"@conus", {"conus"}},
      {"@conus,@alaska,@ntv2_0.gsb,@ntv1_can.dat", {"conus", "alaska", "ntv2_0.gsb", "ntv1_can.dat"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a"}},
      {",", {""}},
      {"@", {""}},
      {"", {}},
      {" a ,\tb", {" a ", "\tb"}},
      {"a@b,@@c", {"a@b", "@c"}},
      {name127.c_str(), {name127}},
      {optional127.c_str(), {name127}},  // the "@" is not counted
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.value);
    // Starts at a value the parse is not expected to give, so that a 0 afterwards shows the parse
    // wrote it.
    int32_t code = 99;
    const GridList list = qvn::grid_list_parse(c.value, &code);
    ASSERT_NE(list.records, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(names(list), c.names);
    release(list);
    EXPECT_EQ(host.live_blocks(), 0u);
  }
}

TEST_F(GridListTest, NullValueIsAnEmptyList) {
  int32_t code = 99;
  const GridList list = qvn::grid_list_parse(nullptr, &code);
  ASSERT_NE(list.records, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(list.count, 0);
  release(list);
}

TEST_F(GridListTest, ListHasOneSlotMoreThanCommas) {
  int32_t code = 0;
  // Drops what was recorded during set-up, so that the first allocation found below is the list's
  // array.
  host.clear_calls();
  const GridList list = qvn::grid_list_parse("a,b,,c,", &code);
  const auto allocations = host.calls_to({qvnhost::kMemoryVector, qvnhost::kAllocRoutine});
  ASSERT_FALSE(allocations.empty());
  // Four commas make five pointer slots. The names are a, b, an empty one and c; nothing follows
  // the last comma, so the count stays at 4.
  EXPECT_EQ(allocations[0].args[1], 5 * int64_t(sizeof(GridRecord*)));
  EXPECT_EQ(list.count, 4);
  release(list);
}

TEST_F(GridListTest, RecordIsMissingFormatWithoutFileOrTable) {
  int32_t code = 0;
  const GridList list = qvn::grid_list_parse("@null", &code);
  ASSERT_EQ(list.count, 1);
  const GridRecord* r = list.records[0];
  EXPECT_STREQ(r->name, "null");
  EXPECT_EQ(r->file_name, nullptr);
  EXPECT_STREQ(r->format, "missing");
  EXPECT_EQ(r->offset, 0);
  EXPECT_EQ(r->table, nullptr);
  EXPECT_EQ(r->next, nullptr);
  EXPECT_EQ(r->child, nullptr);
  EXPECT_TRUE(host.owns_block(r));
  release(list);
}

TEST_F(GridListTest, TooLongNameEndsTheParseAndKeepsNothing) {
  const std::string long_name(128, 'g');
  // The "@" does not excuse a name that is too long. In the third value the record for "a" comes
  // before the failure, so the block count also shows that earlier records are released.
  for (const std::string& value : {long_name, "@" + long_name, "a,@" + long_name + ",b"}) {
    SCOPED_TRACE(value.size());
    int32_t code = 0;
    const GridList list = qvn::grid_list_parse(value.c_str(), &code);
    EXPECT_EQ(list.records, nullptr);
    EXPECT_EQ(code, qvn::kGridShift);
    EXPECT_EQ(host.live_blocks(), 0u);
  }
}

TEST_F(GridListTest, NamesAreTranslatedThroughTheHostTable) {
  host.clear_translation_mode();
  // Only the lower-case letters are remapped, which is why the digit in "ab1" comes through
  // unchanged.
  for (int b = 'a'; b <= 'z'; ++b) host.translation_table()[b] = static_cast<uint8_t>(b - 'a' + 'A');
  int32_t code = 0;
  const GridList list = qvn::grid_list_parse("@conus,ab1", &code);
  EXPECT_EQ(names(list), (std::vector<std::string>{"CONUS", "AB1"}));
  EXPECT_TRUE(host.calls_to(qvn::kTranslate).empty());
  release(list);
}

TEST_F(GridListTest, NamesGoToTheHostTranslateRoutineWhenTheModeAsks) {
  host.set_translation_mode(true);
  // A name that went through the table would come out as question marks.
  for (int b = 'a'; b <= 'z'; ++b) host.translation_table()[b] = '?';  // must not be used
  host.clear_calls();
  int32_t code = 0;
  const GridList list = qvn::grid_list_parse("@conus,,ab", &code);
  EXPECT_EQ(names(list), (std::vector<std::string>{"conus", "", "ab"}));
  const auto calls = host.calls_to(qvn::kTranslate);
  // One call for each name, the empty one included with length 0. The "@" is gone before the call,
  // so "@conus" arrives with length 5.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].text, "conus");
  EXPECT_EQ(calls[0].args[1], 5);
  EXPECT_EQ(calls[1].args[1], 0);
  EXPECT_EQ(calls[2].args[1], 2);
  release(list);
}

// Each allocation of "@a,b,@c" fails in turn: the list itself, then one record each.
TEST_F(GridListTest, AllocationFailuresLoseNothing) {
  struct Case {
    // Counted from 1: the array is allocation 1 and the records for a, b and c are 2, 3 and 4.
    uint64_t failing;
    bool has_list;
    int32_t code;
    std::vector<std::string> names;
  };
  // A null list can come with code 0, so a caller has to look at both. In the third case the
  // record for "a" already exists when "b" fails, and it must be released with the array.
  const std::vector<Case> cases = {
      {1, false, 0, {}},                      // no list: code 0, try again later
      {2, true, 0, {"b", "c"}},               // optional record left out
      {3, false, qvn::kGridShift, {}},        // required record missing
      {4, true, 0, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    host.fail_allocation_at(c.failing);
    int32_t code = 99;
    const GridList list = qvn::grid_list_parse("@a,b,@c", &code);
    host.fail_allocation_at(0);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(list.records != nullptr, c.has_list);
    if (list.records != nullptr) {
      EXPECT_EQ(names(list), c.names);
      release(list);
    }
    EXPECT_EQ(host.live_blocks(), 0u);
  }
}

}  // namespace
