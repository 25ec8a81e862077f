// The probe, loaded by our host in place of qvncart: our host passes every rule, and
// each broken host of the table fails exactly the rules it breaks.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qvnhost.hpp"
#include "qvnprobe.h"

namespace {

constexpr uint32_t kInvalidOperation = 0xC0000090u;
constexpr uint32_t kDomainArgument = 0x444F4DF1u;

// What one load of the probe left behind. The two sets hold rule names cut from the report lines,
// and raise describes an event only when raised is true.
struct ProbeRun {
  std::string report;
  std::set<std::string> passed, failed;  // rule names
  int32_t raise_result = 0;              // qvnprobe_raise's, when it returned
  bool raised = false;
  qvnhost::RaiseEvent raise;
};

// Loads the probe as our host loads qvncart, lands one raise in the host's guard, then
// reads the report.
ProbeRun run_probe(qvnhost::Host& host) {
  ProbeRun run;
  std::string why;
  const auto module = qvnhost::Module::load(host, QVNPROBE_SO, &why);
  if (module == nullptr) {
    // ADD_FAILURE and a return, because gtest's ASSERT macros need a function that returns void.
    // The caller then gets a run with an empty report, empty sets and raised false, and the test
    // is already marked as failed.
    ADD_FAILURE() << why;
    return run;
  }
  const auto report = reinterpret_cast<qvnprobe_report_function>(module->export_address(QVNPROBE_REPORT_EXPORT));
  const auto raise = reinterpret_cast<qvnprobe_raise_function>(module->export_address(QVNPROBE_RAISE_EXPORT));
  if (report == nullptr || raise == nullptr) {
    ADD_FAILURE() << "the probe lacks its exports";
    return run;
  }
  // Raises before the report is read, since the raise-landing rule is judged from that report as
  // well.
  run.raised = host.run_guarded([&] { run.raise_result = raise(); }, &run.raise);
  // Asked once for its length, then into an area that holds it.
  const int32_t length = report(nullptr, 0);
  // One byte more than the length, for the closing NUL that the size argument counts; substr below
  // drops it again.
  std::string area(length + 1, '\0');
  EXPECT_EQ(report(area.data(), length + 1), length);
  run.report = area.substr(0, length);
  std::istringstream lines(run.report);
  for (std::string line; std::getline(lines, line);) {
    // Both prefixes are seven characters long, so the name starts at 7 and is colon - 7 long: in
    // "FAILED char-class: ..." the colon is at 17 and ten characters are taken. rfind with
    // position 0 matches only at the start of a line, so the closing count, which has FAILED
    // further along, is not read as a rule.
    const size_t colon = line.find(':');
    if (line.rfind("passed ", 0) == 0) run.passed.insert(line.substr(7, colon - 7));
    if (line.rfind("FAILED ", 0) == 0) run.failed.insert(line.substr(7, colon - 7));
  }
  return run;
}

// Expands each entry of the probe's rule list to its name and a comma, so kRules follows the
// header without a second list to maintain.
#define RULE_NAME(id, name, text) name,
const std::vector<std::string> kRules = {QVNPROBE_RULES(RULE_NAME)};
#undef RULE_NAME

TEST(Probe, OurHostPassesEveryRuleAndGetsEveryBlockBack) {
  qvnhost::Host host;
  const size_t blocks_before = host.live_blocks();
  const ProbeRun run = run_probe(host);
  EXPECT_TRUE(run.failed.empty()) << run.report;
  // An empty failed set would also result from a rule the report never mentions, so each name must
  // turn up among the passed ones.
  for (const std::string& rule : kRules) EXPECT_EQ(run.passed.count(rule), 1u) << rule << "\n" << run.report;
  EXPECT_NE(run.report.find(" checks, 0 FAILED\n"), std::string::npos) << run.report;
  // run_probe's module pointer went out of scope when it returned, so this count is taken after
  // the probe's unloading.
  EXPECT_EQ(host.live_blocks(), blocks_before);
  // The raise it makes is the module's for a domain error, landed in the host's guard.
  ASSERT_TRUE(run.raised);
  EXPECT_EQ(run.raise.code, kInvalidOperation);
  EXPECT_EQ(run.raise.args, std::vector<uint32_t>{kDomainArgument});
}

TEST(Probe, ReportIsCutToTheAreaAndGivesItsWholeLength) {
  qvnhost::Host host;
  const auto module = qvnhost::Module::load(host, QVNPROBE_SO);
  ASSERT_NE(module, nullptr);
  const auto report = reinterpret_cast<qvnprobe_report_function>(module->export_address(QVNPROBE_REPORT_EXPORT));
  std::string whole(16384, '\0');
  const int32_t length = report(whole.data(), static_cast<int32_t>(whole.size()));
  char area[64];
  std::memset(area, 0x5A, sizeof area);
  // The size counts the NUL: 40 bytes hold 39 characters and the NUL at index 39, so area[40] must
  // still have its fill byte. The return value stays the whole length, which is how a caller
  // learns the text was cut.
  EXPECT_EQ(report(area, 40), length);
  EXPECT_EQ(std::string(area), whole.substr(0, 39));
  EXPECT_EQ(area[40], 0x5A);
}

// ---------------------------------------------------------------------------------
// Broken hosts: our host with one fault each.

int32_t QVN_BRIDGE_ABI reader_claiming_its_count(uint32_t, uint32_t, qvn::NumberRequest* request) {
  double value = 0;
  if (qvnhost::read_number(request->text, request->count, &value) == 0) {
    *request->result = std::nan("");
    return 1;
  }
  *request->result = value;  // request->count left as given: the whole count taken
  return 0;
}

// A host in a locale whose decimal mark is the comma.
int32_t QVN_BRIDGE_ABI reader_with_decimal_comma(uint32_t, uint32_t, qvn::NumberRequest* request) {
  std::string text(request->text == nullptr ? "" : std::string(request->text, request->count));
  // Swaps the two marks one for one, so "-263.0,6.0" is read as "-263,0.6,0". The length does not
  // change, and the count found in the swapped copy therefore fits the caller's text too.
  for (char& c : text) c = c == '.' ? ',' : c == ',' ? '.' : c;
  double value = 0;
  const int32_t used = qvnhost::read_number(text.c_str(), static_cast<int32_t>(text.size()), &value);
  *request->result = used == 0 ? std::nan("") : value;
  request->count = used;
  return used == 0;
}

// The fast path of many decimal conversions: digits that make an exact double, scaled
// by an exact power of ten in one operation, which rounds in the caller's mode. Longer
// texts take the correct slow path.
int32_t QVN_BRIDGE_ABI reader_in_callers_rounding(uint32_t, uint32_t, qvn::NumberRequest* request) {
  double value = 0;
  // The correct reader runs first. It gives the extent of the number, and its value stands
  // whenever the fast path below does not apply.
  const int32_t used = qvnhost::read_number(request->text, request->count, &value);
  const char* text = request->text;
  int64_t mantissa = 0, significant = 0, fraction_digits = 0;
  bool in_fraction = false;
  int32_t i = used > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  for (; i < used && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      in_fraction = true;
      continue;
    }
    // Leading zeros are not significant, but zeros after the first nonzero digit are. Past 15
    // digits the mantissa stops growing, which keeps it from overflowing, and the count then rules
    // out the fast path.
    significant += mantissa != 0 || text[i] != '0';
    if (significant <= 15) mantissa = mantissa * 10 + (text[i] - '0');
    fraction_digits += in_fraction;
  }
  // For "1.5e3" the mantissa is 15 with one fraction digit, so the exponent is 3 - 1 = 2 and the
  // value 15 * 100. "0.3048" gives 3048 and -4, hence 3048 / 10000.
  const int64_t exponent = (i < used ? std::atoi(text + i + 1) : 0) - fraction_digits;
  if (used > 0 && significant <= 15 && exponent >= -22 && exponent <= 22) {
    double power = 1;
    for (int64_t k = 0; k < (exponent < 0 ? -exponent : exponent); ++k) power *= 10;  // exact up to 1e22
    // A negative exponent divides by the exact positive power, because a power such as 0.1 has no
    // exact double and would add a second rounding.
    value = exponent < 0 ? static_cast<double>(mantissa) / power : static_cast<double>(mantissa) * power;
    if (text[0] == '-') value = -value;
  }
  *request->result = used == 0 ? std::nan("") : value;
  request->count = used;
  return used == 0;
}

// Sets rounding to nearest for its work and leaves it so.
int32_t QVN_BRIDGE_ABI reader_leaving_nearest(uint32_t, uint32_t, qvn::NumberRequest* request) {
  double value = 0;
  const int32_t used = qvnhost::read_number(request->text, request->count, &value);
  // Comes after the reading, so the value and count are right and only the mode handed back
  // differs. A caller already rounding to nearest would notice nothing.
  std::fesetround(FE_TONEAREST);
  *request->result = used == 0 ? std::nan("") : value;
  request->count = used;
  return used == 0;
}

int32_t QVN_BRIDGE_ABI reader_storing_zero(uint32_t, uint32_t, qvn::NumberRequest* request) {
  double value = 0;
  const int32_t used = qvnhost::read_number(request->text, request->count, &value);
  *request->result = value;  // 0 when there is no number
  request->count = used;
  return used == 0;
}

int32_t QVN_BRIDGE_ABI format_copying_its_text(uint32_t, uint32_t, char* area, int32_t size, const char* format, int32_t) {
  std::strncpy(area, format, size - 1);
  return 0;
}

void raise_returning(uint32_t, uint32_t, uint32_t, const uint32_t*) {}

// Blocks with a header word in front, left as the C library hands them out.
void* allocate_dirty(qvn::MemoryServices*, uint32_t size, uint32_t) {
  void* block = std::malloc(size);
  // Plain malloc may hand out memory that happens to be zero; the fill makes the fault certain.
  std::memset(block, 0xA5, size);
  return block;
}
void* allocate_misaligned(qvn::MemoryServices*, uint32_t size, uint32_t) {
  // Four bytes past an aligned block is never a multiple of eight. calloc still zeroes the memory,
  // so only the alignment rule breaks, and the eight extra bytes leave room for the shift.
  return static_cast<char*>(std::calloc(1, size + 8)) + 4;
}
void free_plain(qvn::MemoryServices*, void* block, uint32_t, uint32_t) { std::free(block); }
void free_misaligned(qvn::MemoryServices*, void* block, uint32_t, uint32_t) {
  // Undoes the shift, since free accepts only the address calloc returned. This works solely for
  // blocks from allocate_misaligned.
  std::free(static_cast<char*>(block) - 4);
}
// Each allocator is paired with the free that matches it. The hosts' contexts are given the
// addresses of these objects, so they live at namespace scope and outlast every host.
qvn::MemoryServices g_dirty_memory{&allocate_dirty, &free_plain};
qvn::MemoryServices g_misaligned_memory{&allocate_misaligned, &free_misaligned};

// Gives routines of differing signatures the one pointer type set_routine takes. The pointer must
// be cast back to its real signature before it is called.
template <typename F>
qvn::HostRoutine erase(F f) {
  return reinterpret_cast<qvn::HostRoutine>(f);
}

// breaks is applied to a fresh host before the probe is loaded. failed is compared as a whole, so
// a row must also list the rules that break as a consequence, as the decimal comma does with
// datum-entry.
struct BrokenHost {
  const char* name;
  void (*breaks)(qvnhost::Host& host);
  std::set<std::string> failed;  // the rules its report names as failed
};

const BrokenHost kBrokenHosts[] = {
    {"no text for the WGS84 datum", [](qvnhost::Host& h) { h.set_message(275, ""); }, {"datum-message"}},
    {"a datum text of two entries",
     [](qvnhost::Host& h) { h.set_message(280, "towgs84=-263.0,6.0,431.0 +ellps=clrk80"); }, {"datum-entry"}},
    {"a datum text of four shifts", [](qvnhost::Host& h) { h.set_message(276, "towgs84=1,2,3,4"); }, {"datum-entry"}},
    {"no text for an error message", [](qvnhost::Host& h) { h.set_message(125, ""); }, {"error-messages"}},
    {"a reader that claims its whole count",
     [](qvnhost::Host& h) { h.set_routine(qvn::kNumberReader, erase(&reader_claiming_its_count)); },
     {"number-length"}},
    {"a reader with a decimal comma",
     [](qvnhost::Host& h) { h.set_routine(qvn::kNumberReader, erase(&reader_with_decimal_comma)); },
     {"number-value", "number-length", "datum-entry"}},
    {"a reader that rounds in its caller's mode",
     [](qvnhost::Host& h) { h.set_routine(qvn::kNumberReader, erase(&reader_in_callers_rounding)); },
     {"number-float-state"}},
    {"a reader that leaves rounding to nearest",
     [](qvnhost::Host& h) { h.set_routine(qvn::kNumberReader, erase(&reader_leaving_nearest)); },
     {"number-state-kept"}},
    {"a reader that stores 0 for no number",
     [](qvnhost::Host& h) { h.set_routine(qvn::kNumberReader, erase(&reader_storing_zero)); },
     {"number-none", "number-count"}},
    {"a format routine that copies its text",
     [](qvnhost::Host& h) { h.set_routine(qvn::kFormat, erase(&format_copying_its_text)); }, {"format-key"}},
    {"a translate routine that does nothing beside an upper-casing table",
     [](qvnhost::Host& h) {
       // Maps only 'a' to 'z', which relies on the letters being contiguous as in ASCII; the other
       // entries keep their values.
       for (int c = 'a'; c <= 'z'; ++c) h.translation_table()[c] = static_cast<uint8_t>(c - 'a' + 'A');
       h.set_translation_mode(true);
     },
     {"translate-routine"}},
    {"a translation table that cuts at the underscore",
     [](qvnhost::Host& h) { h.translation_table()['_'] = 0; }, {"translation-table", "translate-routine"}},
    {"a digit without the digit class", [](qvnhost::Host& h) { h.char_class_table()['7'] = qvn::kClassPunct; },
     {"char-class"}},
    {"memory that is not zeroed", [](qvnhost::Host& h) { h.context()->memory = &g_dirty_memory; }, {"memory-zero"}},
    {"memory four bytes off its alignment",
     [](qvnhost::Host& h) { h.context()->memory = &g_misaligned_memory; }, {"memory-align"}},
    {"a raise routine that returns",
     [](qvnhost::Host& h) { *h.context()->raise_chain->second->cell = &raise_returning; }, {"raise-landing"}},
    {"a raise chain without its cell",
     [](qvnhost::Host& h) { h.context()->raise_chain->second->cell = nullptr; }, {"raise-chain", "raise-landing"}},
};

TEST(Probe, EachBrokenHostFailsTheRulesItBreaks) {
  for (const BrokenHost& broken : kBrokenHosts) {
    SCOPED_TRACE(broken.name);
    // A new host for each row keeps one fault from reaching the next.
    qvnhost::Host host;
    broken.breaks(host);
    const ProbeRun run = run_probe(host);
    // Equality catches both a fault the probe misses and a rule that fails without cause.
    EXPECT_EQ(run.failed, broken.failed) << run.report;
  }
}

}  // namespace
