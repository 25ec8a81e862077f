// Our host's own routines, as the module reaches them: the number reader's prefix
// reading, the message store and where the module's numbers meet it, the format
// routine and the memory accounting; and one host alive at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/bridge.hpp"
#include "host/error_codes.hpp"
#include "host/memory.hpp"
#include "module/entry.hpp"
#include "qvncart_tables.hpp"
#include "qvnhost.hpp"

namespace {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { mcn_main(host.context(), 0); }

  // Reads text[0..count) through the bridge; the text sits in a block of exactly
  // count bytes, so a read past the count shows under AddressSanitizer. The call
  // record names the text, the count and the characters used (0 for no number).
  int32_t read(const std::string& text, int32_t count, double* value, int32_t* used) {
    std::unique_ptr<char[]> exact(new char[count > 0 ? count : 1]);
    std::memcpy(exact.get(), text.data(), count);
    *value = 0.0;
    qvn::NumberRequest request{};
    request.count = request.count_copy = count;
    request.text = exact.get();
    request.result = value;
    request.number_format = host.context()->number_format->number_format;
    host.clear_calls();
    const int32_t status = qvn::bridge::number_reader(&request);
    *used = request.count;
    const auto calls = host.calls_to(qvn::kNumberReader);
    const auto address = [](const void* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)); };
    EXPECT_EQ(calls.size(), 1u);
    if (!calls.empty())
      EXPECT_EQ(calls[0].args, (std::vector<int64_t>{address(&request), count, address(exact.get()), *used})) << text;
    return status;
  }

  qvnhost::Host host;
};

TEST_F(HostTest, NumberReaderReadsLongestDecimalPrefixWithinCount) {
  struct Case {
    const char* text;
    int32_t count;
    double value;
    int32_t used;
  } cases[] = {
      {"1/10", 4, 1.0, 1},       {"30W", 3, 30.0, 2},        {"-12.5e3x", 8, -12500.0, 7},
      {"+.5", 3, 0.5, 3},        {"7.", 2, 7.0, 2},          {"2e", 2, 2.0, 1},
      {"2e+", 3, 2.0, 1},        {"1E-2", 4, 0.01, 4},       {"12345", 3, 123.0, 3},
      {"0x1A", 4, 0.0, 1},       {"1e-400", 6, 0.0, 6},      {"3,5", 3, 3.0, 1},
  };
  for (const Case& c : cases) {
    double value;
    int32_t used;
    EXPECT_EQ(read(c.text, c.count, &value, &used), 0) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST_F(HostTest, NumberReaderStoresNaNWhenThereIsNoNumber) {
  for (const char* text : {"", "abc", "-", "+.", ".e5", "inf", "nan", " 5", "e5", "1e400", "-1e400"}) {
    double value;
    int32_t used;
    EXPECT_NE(read(text, static_cast<int32_t>(std::strlen(text)), &value, &used), 0) << text;
    EXPECT_TRUE(std::isnan(value)) << text;
  }
}

TEST_F(HostTest, NumberReaderHandlesThousandsOfDigits) {
  const std::string digits = "1" + std::string(5000, '0') + "e-5000";
  double value;
  int32_t used;
  EXPECT_EQ(read(digits, static_cast<int32_t>(digits.size()), &value, &used), 0);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(used, static_cast<int32_t>(digits.size()));
}

TEST_F(HostTest, NumberReaderRefusesARequestWithoutTheFormatHandle) {
  EXPECT_DEATH(
      {
        double value = 0;
        qvn::NumberRequest request{};
        request.count = request.count_copy = 1;
        request.text = "1";
        request.result = &value;
        qvn::bridge::number_reader(&request);
      },
      "format handle");
}

TEST_F(HostTest, MessageStoreHoldsErrorTextsAndDatumDefinitions) {
  for (int32_t n = 91; n <= 141; ++n) EXPECT_FALSE(host.message(n).empty()) << n;
  char area[256];
  const int32_t length = qvn::bridge::message_fetch(area, 256, 275, 279);
  ASSERT_EQ(length, 47);
  EXPECT_EQ(std::string(area, length), "towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7");
  // The length stays below the capacity, so the caller's NUL fits.
  EXPECT_EQ(qvn::bridge::message_fetch(area, 8, 275, 279), 7);
  EXPECT_EQ(qvn::bridge::message_fetch(area, 256, 275, 999), 0);
}

// The module's message number of a code finds the host's text for it; codes that
// share a number share its text, and a caller's own value has one too.
TEST_F(HostTest, ErrorTextsStandUnderTheModulesMessageNumbers) {
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {
      {qvn::kNoEntry, "definition has no entries"},
      {qvn::kBadNumber, "number cannot be read, or lat_0 is missing"},
      {qvn::kNumberUnreadableOrNoLat0, "number cannot be read, or lat_0 is missing"},
      {qvn::kDegenerateTwoPoint, "two-point form is degenerate"},
      {qvn::kDomainError, "two-point form is degenerate"},
      {qvn::kCentralLatitudeZero, "central latitude is zero"},
      {qvn::kBadProjectionParameter, "projection parameter n or m out of range"},
      {15, "unassigned error number"},
      {qvn::kOk, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(host.message(qvn::message_number(c.code)), c.text) << c.code;
  // Below the datum definitions, texts stand only under the error messages.
  for (int32_t n = 0; n < 275; ++n)
    EXPECT_EQ(host.message(n).empty(), n < 91 || (n > 141 && n != 189)) << n;
}

// A projection's description number is no message of set 275: the numbers meet only
// where the error texts 141 and 189 stand.
TEST_F(HostTest, ProjectionDescriptionNumbersMeetOnlyTwoErrorTexts) {
  std::set<int32_t> with_text;
  for (int32_t i = 0; i < qvn::listed_rows(qvn::NamedTable::kProjections); ++i) {
    const int32_t description = qvn::listed_row(qvn::NamedTable::kProjections, i).message;
    if (!host.message(description).empty()) with_text.insert(description);
  }
  EXPECT_EQ(with_text, (std::set<int32_t>{141, 189}));
}

TEST_F(HostTest, FormatRoutineFillsTheIntegerIn) {
  char area[10];
  qvn::bridge::format(area, 10, "rlat_%d", 3);
  EXPECT_STREQ(area, "rlat_3");
  qvn::bridge::format(area, 10, "rlon_%d%s", 123456789);
  EXPECT_STREQ(area, "rlon_1234");  // cut to the area, %s left as text
}

TEST_F(HostTest, MemoryAccountingAndFailureInjection) {
  void* a = qvn::memory_allocate(10);
  void* b = qvn::memory_allocate(0);
  ASSERT_TRUE(a && b && a != b);
  EXPECT_EQ(host.live_blocks(), 2u);
  EXPECT_EQ(host.live_bytes(), 10u);
  host.fail_allocation_at(2);
  void* c = qvn::memory_allocate(4);
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(qvn::memory_allocate(4), nullptr);
  void* d = qvn::memory_allocate(4);
  EXPECT_NE(d, nullptr);
  for (void* p : {a, b, c, d}) qvn::memory_release(p);
  EXPECT_EQ(host.live_blocks(), 0u);
  EXPECT_EQ(host.live_bytes(), 0u);
  EXPECT_EQ(host.allocation_count(), 5u);
}

TEST_F(HostTest, AccountingAndCallRecordHoldUnderThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) {
        void* block = qvn::memory_allocate(16);
        qvn::bridge::error_report(275, 91);
        qvn::memory_release(block);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(host.live_blocks(), 0u);
  EXPECT_EQ(host.allocation_count(), 4000u);
  EXPECT_EQ(host.calls().size(), 12000u);
  EXPECT_EQ(host.calls_to(qvn::kErrorReport).size(), 4000u);
}

TEST_F(HostTest, ReleaseOfABlockNotHandedOutIsAHardFailure) {
  int local = 0;
  EXPECT_DEATH(qvn::memory_release(&local), "did not allocate");
  void* block = qvn::memory_allocate(8);
  qvn::memory_release(block);
  EXPECT_DEATH(qvn::memory_release(block), "did not allocate");
}

TEST_F(HostTest, UnofferedRoutineIsAHardFailure) {
  using Probe = int32_t(QVN_BRIDGE_ABI*)(uint32_t, uint32_t);
  auto entry = reinterpret_cast<Probe>(host.context()->vectors[30][5]);
  EXPECT_DEATH(entry(30, 5), "30/5");
}

// The module serves one host context at a time: a second host alive beside the first
// is refused, and once the first has ended a new one may be made and is reached.
TEST(OneHost, SecondLiveHostIsRefusedAndANewOneMayFollow) {
  {
    qvnhost::Host first;
    EXPECT_DEATH({ qvnhost::Host second; }, "a second host while one is alive");
  }
  qvnhost::Host next;
  mcn_main(next.context(), 0);
  void* block = qvn::memory_allocate(8);
  EXPECT_TRUE(next.owns_block(block));
  qvn::memory_release(block);
  EXPECT_EQ(next.live_blocks(), 0u);
}

}  // namespace
