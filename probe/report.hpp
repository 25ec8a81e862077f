// The probe's report: one line a check, "passed RULE: ..." or "FAILED RULE: ...", then
// the totals, written into the host's area without any memory of the probe's own.
#pragma once

#include <cstdint>

#include "qvnprobe.h"

namespace qvnprobe {

#define QVNPROBE_RULE_ENUMERATOR(id, name, text) id,
enum class Rule { QVNPROBE_RULES(QVNPROBE_RULE_ENUMERATOR) };
#undef QVNPROBE_RULE_ENUMERATOR

const char* rule_name(Rule rule);

// What a check saw, as a line's text; cut at its capacity. Numbers are written by the
// probe itself: the host's locale decides nothing here.
class Text {
 public:
  Text& put(const char* text);
  Text& quoted(const char* text);
  Text& number(int64_t value);
  Text& hex(uint64_t bits, int digits = 16);  // 0x and that many hexadecimal digits
  const char* c_str() const { return text_; }

 private:
  void put_char(char c);
  char text_[240] = {};
  int32_t length_ = 0;
};

class Report {
 public:
  Report(char* area, int32_t capacity);
  void line(bool passed, Rule rule, const Text& seen);
  // One line for a rule checked `cases` times: what passing means, or how many cases
  // failed and what the first of them saw.
  void tally(Rule rule, int32_t faults, int32_t cases, const char* passed, const Text& first_fault);
  // Writes the totals; the length of the whole report.
  int32_t finish();

 private:
  void put(const char* text);
  char* area_;
  int32_t capacity_;
  int32_t length_ = 0;
  int32_t checks_ = 0;
  int32_t failures_ = 0;
};

// The groups of checks, in report order.
void check_numbers(Report& report);
void check_messages(Report& report);
void check_texts(Report& report);
void check_memory(Report& report);
void check_raise(Report& report);

}  // namespace qvnprobe
