// The host number reader, reached through qvncart's own number reader (the request it
// fills, the count up to the first comma), on a table of texts, each read from every
// floating-point state that a caller of qvncart may be in.
#include <bit>
#include <cmath>

#include "definitions/numbers.hpp"
#include "host/float_state.hpp"
#include "report.hpp"

namespace qvnprobe {
namespace {

// A caller's x87 control word and MXCSR. The first is qvncart's own state; the others
// are states that hosts run in.
struct CallerState {
  const char* name;
  uint16_t x87_control;
  uint32_t mxcsr;
};
constexpr CallerState kCallerStates[] = {
    {"round to nearest", 0x037F, 0x1F80},
    {"rounding up", 0x0B7F, 0x5F80},
    {"rounding down", 0x077F, 0x3F80},
    {"rounding toward zero", 0x0F7F, 0x7F80},
    {"53-bit x87 precision", 0x027F, 0x1F80},
    {"24-bit x87 precision", 0x007F, 0x1F80},
    {"flush to zero, denormals are zero", 0x037F, 0x9FC0},
};
constexpr int32_t kStateCount = sizeof kCallerStates / sizeof kCallerStates[0];
// The control bits that a reader must give back: x87 masks, precision, rounding and
// infinity control; every MXCSR bit but the sticky flags.
constexpr uint16_t kX87Controls = 0x1F3F;
constexpr uint32_t kMxcsrControls = 0xFFC0;

// used 0: the text holds no number. value: the compiler's reading of the literal,
// which is the double nearest to it.
struct NumberRow {
  Rule rule;
  const char* text;
  int32_t used;
  double value;
};
constexpr NumberRow kNumberRows[] = {
    {Rule::kNumberValue, "0.1", 3, 0.1},
    {Rule::kNumberValue, "0.3", 3, 0.3},
    {Rule::kNumberValue, "-0.1", 4, -0.1},
    {Rule::kNumberValue, "+7", 2, 7},
    {Rule::kNumberValue, "-12.5", 5, -12.5},
    {Rule::kNumberValue, ".5", 2, 0.5},
    {Rule::kNumberValue, "5.", 2, 5},
    {Rule::kNumberValue, "1e5", 3, 1e5},
    {Rule::kNumberValue, "2.5E-3", 6, 2.5e-3},
    {Rule::kNumberValue, "298.257223563", 13, 298.257223563},
    {Rule::kNumberValue, "0.0066943799901413165", 21, 0.0066943799901413165},
    {Rule::kNumberValue, "3.14159265358979323846", 22, 3.14159265358979323846},
    {Rule::kNumberValue, "2.2250738585072011e-308", 23, 2.2250738585072011e-308},
    {Rule::kNumberValue, "4.9e-324", 8, 4.9e-324},
    {Rule::kNumberValue, "1.7976931348623157e308", 22, 1.7976931348623157e308},
    {Rule::kNumberLength, "30W", 2, 30},
    {Rule::kNumberLength, "1/10", 1, 1},
    {Rule::kNumberLength, "6378137.0.", 9, 6378137},
    {Rule::kNumberLength, "1e", 1, 1},
    {Rule::kNumberLength, "2E+", 1, 2},
    {Rule::kNumberLength, "0x10", 1, 0},
    {Rule::kNumberCount, "500000,5", 6, 500000},
    {Rule::kNumberCount, "12,5e3", 2, 12},
    {Rule::kNumberCount, ",5", 0, 0},
    {Rule::kNumberNone, "abc", 0, 0},
    {Rule::kNumberNone, "", 0, 0},
    {Rule::kNumberNone, "-", 0, 0},
    {Rule::kNumberNone, ".", 0, 0},
    {Rule::kNumberNone, "+.e5", 0, 0},
    {Rule::kNumberNone, "e5", 0, 0},
    {Rule::kNumberNone, "inf", 0, 0},
    {Rule::kNumberNone, "nan", 0, 0},
};

struct Seen {
  double value;
  int32_t used;
  uint16_t x87_control;  // the state the reader left
  uint32_t mxcsr;
};

void set_float_control(uint16_t x87_control, uint32_t mxcsr) {
  asm volatile("fldcw %0" : : "m"(x87_control) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

// Enters qvncart's number reader from a caller in `state`, as a host's call of a
// service would: the entry keeps the caller's state and hands it to the host routine.
Seen read_from(const char* text, const CallerState& state) {
  Seen seen{};
  set_float_control(state.x87_control, state.mxcsr);
  {
    const qvn::EntryFloatState entry;
    const char* end = text;
    seen.value = qvn::read_number_end(text, &end);
    seen.used = static_cast<int32_t>(end - text);
  }
  asm volatile("fnstcw %0" : "=m"(seen.x87_control) : : "memory");
  asm volatile("stmxcsr %0" : "=m"(seen.mxcsr) : : "memory");
  set_float_control(kCallerStates[0].x87_control, kCallerStates[0].mxcsr);
  return seen;
}

bool as_wanted(const NumberRow& row, const Seen& seen) {
  if (row.used == 0) return std::isnan(seen.value) && seen.used == 0;
  return std::bit_cast<uint64_t>(seen.value) == std::bit_cast<uint64_t>(row.value) && seen.used == row.used;
}

Text& describe(Text& text, double value, int32_t used) {
  if (std::isnan(value) && used == 0) return text.put("no number");
  return text.hex(std::bit_cast<uint64_t>(value)).put(" from ").number(used).put(" characters");
}

Text& describe_wanted(Text& text, const NumberRow& row) {
  if (row.used == 0) return text.put("a NaN and no characters");
  return describe(text, row.value, row.used);
}

bool state_kept(const CallerState& state, const Seen& seen) {
  return (seen.x87_control & kX87Controls) == (state.x87_control & kX87Controls) &&
         (seen.mxcsr & kMxcsrControls) == (state.mxcsr & kMxcsrControls);
}

}  // namespace

// One line a text for the reading from qvncart's own state; one line for the other
// states (the first text that one of them reads otherwise), one for the states given back.
void check_numbers(Report& report) {
  Text other_state, changed;
  int32_t calls = 0, other_calls = 0, other_readings = 0, states_changed = 0;
  for (const NumberRow& row : kNumberRows) {
    for (int32_t s = 0; s < kStateCount; ++s) {
      const CallerState& state = kCallerStates[s];
      const Seen seen = read_from(row.text, state);
      ++calls;
      if (!state_kept(state, seen) && states_changed++ == 0)
        changed.put("with ").put(state.name).put(" and ").quoted(row.text)
            .put(" the reader left x87 control ").hex(seen.x87_control & kX87Controls, 4)
            .put(" and MXCSR ").hex(seen.mxcsr & kMxcsrControls, 4).put(", not ")
            .hex(state.x87_control & kX87Controls, 4).put(" and ").hex(state.mxcsr & kMxcsrControls, 4);
      const bool wanted = as_wanted(row, seen);
      if (s == 0) {
        Text line;
        describe(line.quoted(row.text).put(": "), seen.value, seen.used);
        if (!wanted) describe_wanted(line.put(", wanted "), row);
        report.line(wanted, row.rule, line);
        if (!wanted) break;  // the other states compare with a reading that is wrong already
        continue;
      }
      ++other_calls;
      if (!wanted && other_readings++ == 0) {
        describe(other_state.quoted(row.text).put(" with ").put(state.name).put(": "), seen.value, seen.used)
            .put(", wanted ");
        describe_wanted(other_state, row);
      }
    }
  }
  report.tally(Rule::kNumberFloatState, other_readings, other_calls,
               "every text read as from round to nearest", other_state);
  report.tally(Rule::kNumberStateKept, states_changed, calls, "each reading gave its caller's state back", changed);
}

}  // namespace qvnprobe
