// The checked elementary functions and the math-error routine: which errors reach
// the host raise routine, with which code and arguments, and what comes back.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>

#include "host/checked_math.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"

extern "C" double qvn_dependency_asin(double v);
extern "C" double qvn_dependency_acos(double v);

namespace {

constexpr uint32_t kInvalid = 0xC0000090u, kOverflow = 0xC0000091u, kArgument = 0x444F4DF1u;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class CheckedMath : public ::testing::Test {
 protected:
  void SetUp() override { mcn_main(host.context(), 0); }
  // Runs f; true and the event when the host raise routine was called.
  bool raises(double (*f)(double), double v, qvnhost::RaiseEvent* event, double* result) {
    return host.run_guarded([&] { *result = f(v); }, event);
  }
  qvnhost::Host host;
};

TEST_F(CheckedMath, ArcsineAndArccosineAtTheEndsOfTheirDomain) {
  const double half_pi = std::numbers::pi / 2;
  const struct {
    double (*f)(double);
    double v, expected;
  } cases[] = {{qvn::checked_asin, 1.0, half_pi},   {qvn::checked_asin, -1.0, -half_pi},
               {qvn::checked_acos, 1.0, 0.0},       {qvn::checked_acos, -1.0, std::numbers::pi},
               {qvn::checked_asin, 0.5, std::asin(0.5)}};
  for (const auto& c : cases) {
    double result = kNaN;
    EXPECT_FALSE(raises(c.f, c.v, nullptr, &result)) << c.v;
    EXPECT_EQ(result, c.expected) << c.v;
  }
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(CheckedMath, ArgumentsBeyondOneOrNaNRaiseInvalidOperation) {
  for (auto f : {qvn::checked_asin, qvn::checked_acos}) {
    for (double v : {1.0000001, -1.0000001, 1e300, kNaN, -std::numeric_limits<double>::infinity()}) {
      qvnhost::RaiseEvent event;
      double result = 0;
      ASSERT_TRUE(raises(f, v, &event, &result)) << v;
      EXPECT_EQ(event.code, kInvalid);
      EXPECT_EQ(event.args, std::vector<uint32_t>{kArgument});
    }
  }
}

// The domain tests compare quietly: a quiet NaN takes the way to the host's exception
// without raising the invalid-operation flag (which, unmasked, would end the process).
TEST_F(CheckedMath, QuietNaNRaisesNoInvalidFlagOnTheWayToTheHost) {
  for (auto f : {qvn::checked_asin, qvn::checked_acos, qvn_dependency_asin, qvn_dependency_acos}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    double result = 0;
    EXPECT_TRUE(raises(f, kNaN, nullptr, &result));
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
  }
}

TEST_F(CheckedMath, HyperbolicOverflowKinds) {
  for (auto f : {qvn::checked_sinh, qvn::checked_cosh}) {
    host.clear_calls();
    double result = 0;
    // Finite argument, infinite result: kind 3, the result comes back, no host call.
    EXPECT_FALSE(raises(f, 1000.0, nullptr, &result));
    EXPECT_EQ(result, HUGE_VAL);
    EXPECT_FALSE(raises(f, 700.0, nullptr, &result));
    EXPECT_TRUE(std::isfinite(result));
    EXPECT_TRUE(host.calls().empty());
    // Infinite argument: kind 2, the overflow exception without arguments.
    qvnhost::RaiseEvent event;
    ASSERT_TRUE(raises(f, HUGE_VAL, &event, &result));
    EXPECT_EQ(event.code, kOverflow);
    EXPECT_TRUE(event.args.empty());
    EXPECT_EQ(host.calls().back().args, (std::vector<int64_t>{kOverflow, 0, 0}));
  }
  double result = 0;
  EXPECT_FALSE(raises(qvn::checked_sinh, -1000.0, nullptr, &result));
  EXPECT_EQ(result, -HUGE_VAL);
}

TEST_F(CheckedMath, MathErrorActsOnTheKind) {
  for (int32_t kind = 0; kind <= 7; ++kind) {
    qvn::MathErrorRecord record{kind, "f", 2.0, 0.0, 42.0};
    qvnhost::RaiseEvent event;
    double result = 0;
    const bool raised = host.run_guarded([&] { result = qvn::math_error(&record); }, &event);
    if (kind == 3) {
      EXPECT_FALSE(raised);
      EXPECT_EQ(result, 42.0);
    } else {
      ASSERT_TRUE(raised) << kind;
      EXPECT_EQ(event.code, kind == 2 ? kOverflow : kInvalid) << kind;
      EXPECT_EQ(event.args, kind == 2 ? std::vector<uint32_t>{} : std::vector<uint32_t>{kArgument});
    }
  }
}

// A raise routine put into the chain after mcn_main: it notes its call and hands the
// raise on to the host's own routine, which does not return.
qvn::HostRaise g_host_raise = nullptr;
int g_relayed = 0;
void relay_raise(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv) {
  ++g_relayed;
  g_host_raise(code, zero, argc, argv);
}

// Only the first link is stored; the rest of the chain is read at every raise.
TEST_F(CheckedMath, RaiseChainIsFollowedAfreshEachTime) {
  qvn::RaiseFirst* first = host.context()->raise_chain;
  g_host_raise = *first->second->cell;
  qvn::HostRaise relay = &relay_raise;
  qvn::RaiseSecond second{};
  second.cell = &relay;
  qvn::RaiseSecond* original = first->second;
  first->second = &second;
  double result = 0;
  EXPECT_TRUE(host.run_guarded([&] { result = qvn::checked_asin(2.0); }));
  first->second = original;
  EXPECT_EQ(g_relayed, 1);
  EXPECT_EQ(host.calls().size(), 1u);
}

}  // namespace
