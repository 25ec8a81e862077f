/*
 * Builds the report text: Text collects one phrase in a fixed buffer, and Report copies finished
 * lines into the caller's area while it counts checks and failures. A tally words its counts and
 * then goes through line like a single check. The totals are written by finish, so it has to come
 * after the last check.
 */
#include "report.hpp"

namespace qvnprobe {
namespace {

#define QVNPROBE_RULE_NAME(id, name, text) name,
// Entries stand in QVNPROBE_RULES order, so the index in rule_name is right only while Rule
// numbers its values from 0 in that order.
constexpr const char* kRuleNames[] = {QVNPROBE_RULES(QVNPROBE_RULE_NAME)};
#undef QVNPROBE_RULE_NAME

}  // namespace

const char* rule_name(Rule rule) { return kRuleNames[static_cast<int>(rule)]; }

void Text::put_char(char c) {
  // The last byte is held back for the NUL; characters past it are dropped silently.
  if (length_ < static_cast<int32_t>(sizeof text_) - 1) text_[length_++] = c;
}

Text& Text::put(const char* text) {
  for (; *text != '\0'; ++text) put_char(*text);
  return *this;
}

Text& Text::quoted(const char* text) {
  put_char('"');
  put(text);
  put_char('"');
  return *this;
}

Text& Text::number(int64_t value) {
  char digits[24];
  int32_t n = 0;
  // Unsigned subtraction keeps the most negative value defined, where a plain negation would
  // overflow.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) put_char('-');
  while (n > 0) put_char(digits[--n]);
  return *this;
}

Text& Text::hex(uint64_t bits, int digits) {
  put("0x");
  // Highest digit first: 0x37F with 4 digits uses shifts 12, 8, 4, 0 and gives 0x037f.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) put_char("0123456789abcdef"[(bits >> shift) & 0xF]);
  return *this;
}

Report::Report(char* area, int32_t capacity) : area_(area), capacity_(area == nullptr ? 0 : capacity) {
  if (capacity_ > 0) area_[0] = '\0';
}

// Counts every character and writes those that fit, keeping the NUL inside the area.
void Report::put(const char* text) {
  for (; *text != '\0'; ++text, ++length_)
    if (length_ < capacity_ - 1) {
      // With capacity 4, indexes 0 to 2 take characters and the NUL ends at 3.
      area_[length_] = *text;
      area_[length_ + 1] = '\0';
    }
}

void Report::line(bool passed, Rule rule, const Text& seen) {
  ++checks_;
  if (!passed) ++failures_;
  put(passed ? "passed " : "FAILED ");
  put(rule_name(rule));
  put(": ");
  put(seen.c_str());
  put("\n");
}

void Report::tally(Rule rule, int32_t faults, int32_t cases, const char* passed, const Text& first_fault) {
  if (faults == 0)
    line(true, rule, Text().number(cases).put(" cases: ").put(passed));
  else
    line(false, rule, Text().number(faults).put(" of ").number(cases).put(" cases failed; ").put(first_fault.c_str()));
}

int32_t Report::finish() {
  put(Text().put("qvnprobe: ").number(checks_).put(" checks, ").number(failures_).put(" FAILED\n").c_str());
  return length_;
}

}  // namespace qvnprobe
