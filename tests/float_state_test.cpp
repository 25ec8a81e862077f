// The module's floating-point state against the host's: whatever x87 control word and
// MXCSR the host runs with, the module gives the bits it gives in the default state,
// host routines run in the host's state, and every return (a raise and a refused
// create included) leaves the host's state exactly as it was, sticky flags too.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/bridge.hpp"
#include "host/float_state.hpp"
#include "float_control.hpp"
#include "module/entry.hpp"
#include "object_end.hpp"
#include "qvnhost.hpp"

namespace {

using FloatState = qvnhost::FloatControl;

std::string describe(const FloatState& s) {
  char text[64];
  std::snprintf(text, sizeof text, "x87 %04x/%02x mxcsr %08x", unsigned(s.x87_control),
                unsigned(s.x87_flags), unsigned(s.mxcsr));
  return text;
}

constexpr FloatState kDefault = qvnhost::kHostArithmetic;  // also the module's own

// States that real hosts run with: a Microsoft-built process (53 bits), single
// precision, each directed rounding, invalid operation, division by zero and
// overflow unmasked, denormals flushed and read as zero, and flags already raised.
const struct HostStateRow {
  const char* name;
  FloatState state;
} kHostStates[] = {
    {"precision 53", {0x027F, 0, 0x1F80}},
    {"precision 24", {0x007F, 0, 0x1F80}},
    {"round up", {0x0B7F, 0, 0x5F80}},
    {"round down", {0x077F, 0, 0x3F80}},
    {"round toward zero", {0x0F7F, 0, 0x7F80}},
    {"exceptions unmasked", {0x0372, 0, 0x1980}},
    {"flush to zero, denormals are zero", {0x037F, 0, 0x9FC0}},
    {"flags raised", {0x037F, 0x21, 0x1FA1}},
};

// Conversions that the host's state used to move: pseudo-cylindricals at their table
// nodes and poles, a series at a rim, rotated poles at 180 degrees, UTM 90 degrees
// from its meridian, a conic, inverses that refuse points or raise.
const char* const kGeographic = "+proj=latlong +ellps=WGS84";
const char* const kProjections[] = {
    "+proj=moll +ellps=WGS84",
    "+proj=robin +R=6370997",
    "+proj=utm +zone=32 +ellps=WGS84",
    "+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +ellps=GRS80",
    "+proj=ob_tran +o_proj=moll +o_lat_p=45 +o_lon_p=-90 +R=6370997",
    "+proj=vandg +R=6370997",
    "+proj=rouss +ellps=WGS84",
    "+proj=hammer +R=6370997",
    "+proj=bipc +ellps=clrk66",
    "+proj=merc +ellps=WGS84",
    "+proj=tcea +R=6370997",
};

std::vector<double> grid_longitudes() {
  std::vector<double> v;
  for (int d = -180; d <= 180; d += 15) v.push_back(d);
  for (double d : {99.0, -81.0, 179.99999999}) v.push_back(d);
  return v;
}
std::vector<double> grid_latitudes() {
  std::vector<double> v;
  for (int d = -90; d <= 90; d += 5) v.push_back(d);
  for (double d : {89.99999999, -89.99999999, 90.0000001}) v.push_back(d);
  return v;
}

// What one run of the workload gives: every coordinate's bits, every return code,
// every raise, and every state the host saw after a call that was not its own.
struct Outcome {
  std::vector<uint64_t> bits;
  std::vector<int32_t> codes;
  std::vector<uint32_t> raises;
  std::vector<std::string> state_faults;
};

class HostFloatStates : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    module = qvnhost::Module::load(host, QVNCART_SO, &why);
    ASSERT_NE(module, nullptr) << why;
    for (double lon : grid_longitudes()) {
      for (double lat : grid_latitudes()) {
        grid_x.push_back(lon * M_PI / 180);
        grid_y.push_back(lat * M_PI / 180);
      }
    }
  }

  // One module call; a raise jumps back here with the host's own state in force.
  void call(const char* what, Outcome& out, const std::function<void()>& f) {
    const FloatState before = qvnhost::read_float_control();
    qvnhost::RaiseEvent event;
    if (host.run_guarded(f, &event)) out.raises.push_back(event.code);
    const FloatState after = qvnhost::read_float_control();
    if (after != before) {
      out.state_faults.push_back(std::string("after ") + what + ": " + describe(after) +
                                 " instead of " + describe(before));
      qvnhost::write_float_control(before);
    }
  }

  Outcome run(const FloatState& state) {
    Outcome out;
    qvnhost::write_float_control(state);
    int32_t error = 0;
    qvn::CoordSystem* refused = nullptr;
    call("a refused create", out, [&] { refused = module->create("+proj=utm +zone=61", &error); });
    out.codes.push_back(refused == nullptr ? error : 0);
    qvn::CoordSystem* geographic = nullptr;
    error = 0;
    call("create", out, [&] { geographic = module->create(kGeographic, &error); });
    for (const char* definition : kProjections) {
      error = 0;
      qvn::CoordSystem* projected = nullptr;
      call("create", out, [&] { projected = module->create(definition, &error); });
      out.codes.push_back(error);
      if (projected == nullptr || geographic == nullptr) continue;
      // (copies made, not computed: the host's state rounds the host's arithmetic)
      std::vector<double> x = grid_x, y = grid_y;
      const int32_t n = int32_t(x.size());
      int32_t code = 0;
      call("transform", out, [&] { code = module->transform(geographic, projected, n, 1, x.data(), y.data(), nullptr); });
      out.codes.push_back(code);
      for (int32_t i = 0; i < n; ++i) {
        out.bits.push_back(std::bit_cast<uint64_t>(x[i]));
        out.bits.push_back(std::bit_cast<uint64_t>(y[i]));
      }
      // The inverse, point by point, so that each refusal shows its code; the last
      // two points lie outside every projection's plane and some inverses raise there.
      x.insert(x.end(), {6370998.0, 3e7});
      y.insert(y.end(), {0.0, 3e7});
      for (size_t i = 0; i < x.size(); ++i) {
        call("transform", out, [&] { code = module->transform(projected, geographic, 1, 1, &x[i], &y[i], nullptr); });
        out.codes.push_back(code);
        out.bits.push_back(std::bit_cast<uint64_t>(x[i]));
        out.bits.push_back(std::bit_cast<uint64_t>(y[i]));
      }
      // The object's own operations, as a host may call them, and its end.
      qvn::XY through_object{};
      call("the object's forward", out, [&] { through_object = projected->forward({grid_x[1], grid_y[1]}, projected); });
      out.bits.push_back(std::bit_cast<uint64_t>(through_object.x));
      out.codes.push_back(projected->error);
      call("the object's end", out, [&] { qvnhost::end_object(host, projected); });
    }
    EXPECT_NE(geographic, nullptr);
    if (geographic != nullptr) call("the object's end", out, [&] { qvnhost::end_object(host, geographic); });
    call("release", out, [&] { module->release(); });
    qvnhost::write_float_control(kDefault);
    return out;
  }

  qvnhost::Host host;
  std::unique_ptr<qvnhost::Module> module;
  std::vector<double> grid_x, grid_y;  // radians, computed in the default state
};

TEST_F(HostFloatStates, EveryStateGivesTheDefaultsBitsAndKeepsItsOwn) {
  const Outcome reference = run(kDefault);
  EXPECT_TRUE(reference.state_faults.empty()) << reference.state_faults.front();
  EXPECT_FALSE(reference.raises.empty());  // the workload reaches the raise routine
  for (const HostStateRow& row : kHostStates) {
    const Outcome outcome = run(row.state);
    EXPECT_TRUE(outcome.state_faults.empty()) << row.name << ": " << outcome.state_faults.front();
    EXPECT_EQ(outcome.codes, reference.codes) << row.name;
    EXPECT_EQ(outcome.raises, reference.raises) << row.name;
    size_t differing = 0;
    for (size_t i = 0; i < reference.bits.size() && i < outcome.bits.size(); ++i) {
      differing += outcome.bits[i] != reference.bits[i];
    }
    EXPECT_EQ(outcome.bits.size(), reference.bits.size()) << row.name;
    EXPECT_EQ(differing, 0u) << row.name;
  }
  EXPECT_EQ(host.live_blocks(), 0u);
}

// The inner guard: a host routine runs in the state of the entry's caller, the
// module's own state is back when it returns, and what the routine raised reaches
// the caller when the entry ends.
FloatState g_seen_in_routine;
QVN_BRIDGE_ABI int32_t recording_report(uint32_t, uint32_t, int32_t, int32_t) {
  g_seen_in_routine = qvnhost::read_float_control();
  uint32_t raised = g_seen_in_routine.mxcsr | 0x20;  // the precision flag
  asm volatile("ldmxcsr %0" : : "m"(raised) : "memory");
  return 0;
}

TEST(FloatStateGuard, HostRoutinesRunInTheCallersState) {
  qvnhost::Host host;
  mcn_main(host.context(), 0);
  host.set_routine(qvn::kErrorReport, reinterpret_cast<qvn::HostRoutine>(&recording_report));
  const FloatState caller{0x0B73, 0x01, 0x5981};  // the raised flag masked, as it must be
  qvnhost::write_float_control(caller);
  FloatState inside_module{}, after_routine{};
  {
    const qvn::EntryFloatState guard;
    inside_module = qvnhost::read_float_control();
    qvn::bridge::error_report(275, 95);
    after_routine = qvnhost::read_float_control();
  }
  const FloatState after_entry = qvnhost::read_float_control();
  qvnhost::write_float_control(kDefault);
  // (the x87 flags, which the module's arithmetic never reads, stay the caller's)
  const FloatState module_state{kDefault.x87_control, caller.x87_flags, kDefault.mxcsr};
  EXPECT_EQ(inside_module, module_state) << describe(inside_module);
  EXPECT_EQ(g_seen_in_routine, caller) << describe(g_seen_in_routine);
  EXPECT_EQ(after_routine, module_state) << describe(after_routine);
  EXPECT_EQ(after_entry, (FloatState{0x0B73, 0x01, 0x59A1})) << describe(after_entry);
}

}  // namespace
