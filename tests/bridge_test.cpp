// Bridge calls and memory operations of the linked module code against our host:
// numbers and arguments delivered as passed, results handed back unchanged, usage
// flags, and a second mcn_main redirecting everything to the new host.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>

#include "host/bridge.hpp"
#include "host/memory.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"

namespace {

// Calls the module's bridge functions and memory operations against a host object that records the
// calls reaching it, then compares the recorded numbers and arguments with what was passed. Each
// test builds its host and runs mcn_main on that host's context first, because later calls go to
// the host named there. The records hold plain 64-bit integers, so addresses are turned into the
// same form here and can stand in one expected list beside sizes and codes.
int64_t num(const void* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)); }

TEST(Bridge, EveryEntryDeliversItsNumbersAndArguments) {
  qvnhost::Host host;
  mcn_main(host.context(), 0);
  char area[256];
  char text[] = "abc";
  double value = 0;
  qvn::NumberRequest request{};
  request.count = request.count_copy = 2;
  request.text = "42";
  request.result = &value;
  request.number_format = host.number_format_handle();
  struct Case {
    qvn::RoutineId id;
    std::function<int32_t()> call;
    std::vector<int64_t> args;
  } cases[] = {
      {qvn::kNumberReader, [&] { return qvn::bridge::number_reader(&request); }, {num(&request), 2, num(request.text), 2}},
      {qvn::kTranslate, [&] { return qvn::bridge::translate(text, 3); }, {num(text), 3}},
      {qvn::kInternalError, [&] { return qvn::bridge::internal_error(1012, 0); }, {1012, 0}},
      {qvn::kErrorReport, [&] { return qvn::bridge::error_report(275, 125); }, {275, 125}},
      {qvn::kMessageFetch, [&] { return qvn::bridge::message_fetch(area, 256, 275, 280); },
       {num(area), 256, 275, 280}},
      {qvn::kFormat, [&] { return qvn::bridge::format(area, 10, "rlon_%d", 2); }, {num(area), 10, 2}},
  };
  // Each host routine aborts when the numbers that arrive are not its own.
  for (const Case& c : cases) {
    // Cleared for each case, so that the size check below proves one bridge call makes exactly one
    // host call.
    host.clear_calls();
    c.call();
    const auto calls = host.calls();
    ASSERT_EQ(calls.size(), 1u) << c.id.vector << "/" << c.id.routine;
    EXPECT_EQ(calls[0].vector, c.id.vector);
    EXPECT_EQ(calls[0].routine, c.id.routine);
    EXPECT_EQ(calls[0].args, c.args) << c.id.vector << "/" << c.id.routine;
  }
  // The text "42" was parsed into value through request.result.
  EXPECT_EQ(value, 42.0);
  // This relies on the order of the cases: the message fetch writes to area first and the format
  // call overwrites it last.
  EXPECT_STREQ(area, "rlon_2");
}

// A stand-in routine: checks the usage flag is already set, returns a chosen result.
qvnhost::Host* g_host = nullptr;
int32_t g_result = 0;
// The vector and routine numbers of the latest call, kept for the test to compare.
uint32_t g_numbers[2];
int32_t QVN_BRIDGE_ABI stand_in(uint32_t vector, uint32_t routine, int32_t set, int32_t message) {
  g_numbers[0] = vector;
  g_numbers[1] = routine;
  EXPECT_EQ(g_host->usage_flags()[vector], 1) << "flag stored before the call";
  EXPECT_EQ(set, 275);
  EXPECT_EQ(message, 99);
  return g_result;
}

TEST(Bridge, ResultsComeBackUnchangedAndFlagsMarkOnlyUsedVectors) {
  qvnhost::Host host;
  g_host = &host;
  mcn_main(host.context(), 0);
  // The fill differs from both 0 and 1, so a flag that was cleared or set by mistake shows up as
  // clearly as one left alone.
  std::memset(host.usage_flags(), 0x5A, 256);
  host.set_routine(qvn::kErrorReport, reinterpret_cast<qvn::HostRoutine>(&stand_in));
  for (int32_t result : {-1, 0, 1, INT_MIN, INT_MAX, 0x7F00FF00}) {
    g_result = result;
    EXPECT_EQ(qvn::bridge::error_report(275, 99), result);
    EXPECT_EQ(g_numbers[0], 30u);
    EXPECT_EQ(g_numbers[1], 70u);
  }
  // The calls so far used vector 30 alone; the other 255 flags must still hold the fill.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(host.usage_flags()[v], v == 30 ? 1 : 0x5A) << v;
  char text[] = "x";
  qvn::bridge::translate(text, 1);
  EXPECT_EQ(host.usage_flags()[0], 1);
}

TEST(Memory, AllocationAndReleaseArgumentsAndZeroFill) {
  qvnhost::Host host;
  mcn_main(host.context(), 0);
  for (uint32_t size : {1u, 7u, 4096u}) {
    host.clear_calls();
    auto* block = static_cast<unsigned char*>(qvn::memory_allocate(size));
    ASSERT_NE(block, nullptr);
    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << size << " byte " << i;
    qvn::memory_release(block);
    const auto calls = host.calls();
    ASSERT_EQ(calls.size(), 2u);
    const int64_t record = num(host.context()->memory);
    // The last recorded value is the block handed out, so the caller got the host's own address
    // without an offset.
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{record, size, 0x2006, num(block)}));
    EXPECT_EQ(calls[1].args, (std::vector<int64_t>{record, num(block), 0, 4}));
  }
  host.fail_allocation_at(1);
  EXPECT_EQ(qvn::memory_allocate(8), nullptr);
  EXPECT_EQ(host.live_blocks(), 0u);
}

TEST(Bridge, SecondMcnMainRedirectsCallsAndMemory) {
  auto first = std::make_unique<qvnhost::Host>();
  mcn_main(first->context(), 0);
  // Uses the first host's memory once, so anything the module might keep from it would be in place
  // before that host is destroyed.
  qvn::memory_release(qvn::memory_allocate(4));
  first.reset();
  qvnhost::Host second;
  mcn_main(second.context(), 0);
  qvn::bridge::error_report(275, 91);
  void* block = qvn::memory_allocate(16);
  EXPECT_EQ(second.calls_to(qvn::kErrorReport).size(), 1u);
  EXPECT_EQ(second.usage_flags()[30], 1);
  EXPECT_TRUE(second.owns_block(block));
  EXPECT_EQ(second.live_blocks(), 1u);
  qvn::memory_release(block);
  EXPECT_EQ(second.live_blocks(), 0u);
}

}  // namespace
