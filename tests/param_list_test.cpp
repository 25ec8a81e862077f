// Parameter entries and the typed lookup, with entries in our host's memory and the
// host's number reader behind the d and r letters.
#include "definitions/param_list.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "definitions/numbers.hpp"
#include "qvncart_host.hpp"
#include "host/memory.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"

namespace {

class ParamList : public ::testing::Test {
 protected:
  // Each test starts by handing the module the host's context, which must come before make_entry,
  // since entries are blocks of that host.
  void SetUp() override { mcn_main(host_.context(), 0); }
  void TearDown() override {
    // Entries go back before the count is taken; one still held would show as a live block.
    release_all();
    EXPECT_EQ(host_.live_blocks(), 0u);
  }

  // A list of entries made from texts, in order.
  qvn::ParamEntry* list(const std::vector<const char*>& texts) {
    qvn::ParamEntry* first = nullptr;
    // tail points at the link to fill next, first the head and then each entry's next, so the
    // order of the texts is kept and an empty vector gives a null list.
    qvn::ParamEntry** tail = &first;
    for (const char* text : texts) {
      qvn::ParamEntry* entry = qvn::make_entry(text);
      EXPECT_NE(entry, nullptr);
      // made_ owns the entries; the list returned is only a view, valid until release_all.
      made_.push_back(entry);
      *tail = entry;
      tail = &entry->next;
    }
    return first;
  }

  void release_all() {
    for (qvn::ParamEntry* entry : made_) qvn::memory_release(entry);
    // Emptied so that the call from TearDown does not release the same entries again after a test
    // has already done so.
    made_.clear();
  }

  qvnhost::Host host_;
  std::vector<qvn::ParamEntry*> made_;
};

// Only one plus goes: "++proj=merc" keeps its second, and "+" alone leaves an empty text, not a
// null entry.
TEST_F(ParamList, MakeEntryDropsOneLeadingPlus) {
  const struct {
    const char* text;
    const char* entry;
  } cases[] = {{"+proj=merc", "proj=merc"}, {"proj=merc", "proj=merc"},
               {"++proj=merc", "+proj=merc"}, {"+", ""}, {"over", "over"}};
  for (const auto& c : cases) {
    qvn::ParamEntry* entry = qvn::make_entry(c.text);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(host_.owns_block(entry));
    EXPECT_STREQ(entry->text, c.entry);
    EXPECT_EQ(entry->next, nullptr);
    EXPECT_EQ(entry->used, 0);
    // These entries never enter made_, so the test releases them itself, or the block count in
    // TearDown would fail.
    qvn::memory_release(entry);
  }
}

TEST_F(ParamList, MakeEntryWithoutHostMemoryGivesNull) {
  // With the allocation refused, make_entry must return null and leave no block behind.
  host_.fail_allocation_at(1);
  EXPECT_EQ(qvn::make_entry("+proj=utm"), nullptr);
  EXPECT_EQ(host_.live_blocks(), 0u);
}

// Every letter, found and absent, with the fault each lookup finds (0 for none).
TEST_F(ParamList, LookupByKeyTypeLetter) {
  // The kind picks which member of the lookup's value is checked and how: kNoText wants a null
  // pointer, kMissing accepts any NaN, and kModuleMissing wants the exact bits of kMissingValue.
  enum Kind { kInt, kDouble, kText, kNoText, kMissing, kModuleMissing };
  struct Case {
    std::vector<const char*> entries;
    const char* key;
    Kind kind;
    int32_t i;
    double d;
    const char* s;
    int32_t fault;
  };
  // The first letter of a key is the type wanted and the rest is the name, matched whole and with
  // case: "tk" does not find "k_0=1". An angle in degrees comes back in radians, so 30 gives
  // 0.5235987755982989, while "1.5r" is already in radians. An integer one past the 32-bit range,
  // 2147483648, gives 0 without a fault, but "over=yes" gives 0 with fault -8.
  const Case cases[] = {
      // exact names, first match
      {{"proj=merc", "proj=utm"}, "sproj", kText, 0, 0, "merc", 0},
      {{"k=0.9996", "k_0=1"}, "tk_0", kInt, 1, 0, nullptr, 0},
      {{"k=0.9996", "k_0=1"}, "dk", kDouble, 0, 0.9996, nullptr, 0},
      {{"k_0=1"}, "tk", kInt, 0, 0, nullptr, 0},
      {{"k_0=1"}, "dk", kDouble, 0, 0.0, nullptr, 0},
      {{"k=1"}, "tk_0", kInt, 0, 0, nullptr, 0},
      {{"Proj=merc"}, "sproj", kNoText, 0, 0, nullptr, 0},
      {{"proj"}, "sproj", kText, 0, 0, "", 0},
      {{"nadgrids=@a,b"}, "snadgrids", kText, 0, 0, "@a,b", 0},
      {{"x=1=2"}, "sx", kText, 0, 0, "1=2", 0},
      // booleans
      {{"over"}, "bover", kInt, 1, 0, nullptr, 0},
      {{"over="}, "bover", kInt, 1, 0, nullptr, 0},
      {{"over=T"}, "bover", kInt, 1, 0, nullptr, 0},
      {{"over=true"}, "bover", kInt, 1, 0, nullptr, 0},
      {{"over=F"}, "bover", kInt, 0, 0, nullptr, 0},
      {{"over=false"}, "bover", kInt, 0, 0, nullptr, 0},
      {{"over=yes"}, "bover", kInt, 0, 0, nullptr, -8},
      {{"over=1"}, "bover", kInt, 0, 0, nullptr, -8},
      // integers
      {{"zone=32"}, "izone", kInt, 32, 0, nullptr, 0},
      {{"zone=-5"}, "izone", kInt, -5, 0, nullptr, 0},
      {{"zone=abc"}, "izone", kInt, 0, 0, nullptr, 0},
      {{"zone=2147483648"}, "izone", kInt, 0, 0, nullptr, 0},
      // numbers
      {{"x_0=500000"}, "dx_0", kDouble, 0, 500000.0, nullptr, 0},
      {{"towgs84=1.5,2,3"}, "dtowgs84", kDouble, 0, 1.5, nullptr, 0},
      {{"x_0=abc"}, "dx_0", kMissing, 0, 0, nullptr, -50},
      {{"x_0"}, "dx_0", kMissing, 0, 0, nullptr, -50},
      // angles
      {{"lat_0=30"}, "rlat_0", kDouble, 0, 0.5235987755982989, nullptr, 0},
      {{"lat_0=1.5r"}, "rlat_0", kDouble, 0, 1.5, nullptr, 0},
      {{"lat_0=10d20d"}, "rlat_0", kModuleMissing, 0, 0, nullptr, -16},
      {{"lat_0=."}, "rlat_0", kMissing, 0, 0, nullptr, -50},
      // absent keys
      {{"proj=utm"}, "sfoo", kNoText, 0, 0, nullptr, 0},
      {{"proj=utm"}, "dfoo", kDouble, 0, 0.0, nullptr, 0},
      {{"proj=utm"}, "rfoo", kDouble, 0, 0.0, nullptr, 0},
      {{"proj=utm"}, "ifoo", kInt, 0, 0, nullptr, 0},
      {{"proj=utm"}, "bfoo", kInt, 0, 0, nullptr, 0},
      {{}, "sproj", kNoText, 0, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    // The row without entries needs its own wording, because entries[0] on an empty vector is
    // undefined.
    SCOPED_TRACE(std::string(c.key) + " on " + (c.entries.empty() ? "(none)" : c.entries[0]));
    qvn::ParamEntry* first = list(c.entries);
    const qvn::Lookup found = qvn::param_lookup(first, c.key);
    const qvn::LookupValue v = found.value;
    EXPECT_EQ(found.fault, c.fault);
    switch (c.kind) {
      case kInt: EXPECT_EQ(v.i, c.i); break;
      case kDouble: EXPECT_EQ(v.d, c.d); break;
      case kText: EXPECT_STREQ(v.s, c.s); break;
      case kNoText: EXPECT_EQ(v.s, nullptr); break;
      case kMissing: EXPECT_TRUE(std::isnan(v.d)); break;
      case kModuleMissing:
        // Compared as bits because a NaN is unequal even to itself, and isnan could not tell one
        // NaN pattern from another.
        EXPECT_EQ(std::bit_cast<uint64_t>(v.d), std::bit_cast<uint64_t>(qvn::kMissingValue));
        break;
    }
    // Released only after the checks, since a text result points into its entry.
    release_all();
  }
  EXPECT_TRUE(host_.calls_to(qvn::kInternalError).empty());
}

TEST_F(ParamList, TextResultPointsIntoTheEntry) {
  qvn::ParamEntry* first = list({"proj=utm", "zone=32"});
  // The name and equals sign of "zone=32" take five characters, so the value starts at offset 5 of
  // the second entry. The pointer is no copy and dies with the entry.
  EXPECT_EQ(qvn::param_text(first, "szone"), first->next->text + 5);
}

TEST_F(ParamList, UsedMarkIsSetByEveryFindingLookupButPresence) {
  qvn::ParamEntry* first = list({"k_0=5", "k_0=6", "over"});
  qvn::ParamEntry* second = first->next;
  qvn::ParamEntry* over = second->next;

  // Presence is tried first, while no other lookup has marked the entry, so a mark seen here could
  // only come from param_present.
  EXPECT_TRUE(qvn::param_present(first, "tk_0"));
  EXPECT_EQ(first->used, 0);
  EXPECT_EQ(qvn::param_lookup(first, "dk_0").value.d, 5.0);
  EXPECT_EQ(first->used, 1);
  EXPECT_EQ(second->used, 0) << "only the first match is marked";
  qvn::param_lookup(first, "sover");
  EXPECT_EQ(over->used, 1);
  EXPECT_EQ(qvn::param_lookup(first, "sabsent").fault, 0);
}

TEST_F(ParamList, NumberEntryWithoutValueHandsTheHostAnEmptyText) {
  qvn::ParamEntry* first = list({"x_0"});
  // Earlier host calls are dropped so that the single read counted below belongs to this lookup.
  host_.clear_calls();
  qvn::param_lookup(first, "dx_0");
  const auto reads = host_.calls_to(qvn::kNumberReader);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].text, "");
}

TEST_F(ParamList, UnknownLetterReportsInternalError1012) {
  qvn::ParamEntry* first = list({"proj=merc"});
  // Cleared first, so that the 1 found afterwards must have been set during the two lookups.
  host_.usage_flags()[30] = 0;
  const qvn::Lookup found = qvn::param_lookup(first, "xproj");
  // The letter is rejected whether or not the name exists: "proj" is in the list and "foo" is not,
  // yet both lookups report.
  const qvn::Lookup absent = qvn::param_lookup(first, "qfoo");
  const auto reports = host_.calls_to(qvn::kInternalError);
  ASSERT_EQ(reports.size(), 2u);
  for (const auto& call : reports) EXPECT_EQ(call.args, (std::vector<int64_t>{1012, 0}));
  EXPECT_EQ(host_.usage_flags()[30], 1);
  // An unknown letter goes to the host's internal error call alone; the fault stays 0 and no
  // ordinary error report is made.
  EXPECT_EQ(found.fault, 0);
  EXPECT_EQ(absent.fault, 0);
  EXPECT_TRUE(host_.calls_to(qvn::kErrorReport).empty());
}

}  // namespace
