// The host's text services as qvncart uses them: the format routine forming numbered
// keys, the translate routine and the translation table, the character classes.
#include <cstring>

#include "definitions/projections/numbered_key.hpp"
#include "host/bridge.hpp"
#include "host/host_state.hpp"
#include "report.hpp"

namespace qvnprobe {
namespace {

// Fills the bytes behind an area, which the host must not write.
constexpr char kGuard = 0x5A;
constexpr size_t kGuardBytes = 8;

bool guard_intact(const char* guard) {
  for (size_t i = 0; i < kGuardBytes; ++i)
    if (guard[i] != kGuard) return false;
  return true;
}

void check_format(Report& report, const char* pattern) {
  Text seen;
  seen.quoted(pattern).put(" for 1 to ").number(qvn::kNumberedKeys);
  for (int32_t n = 1; n <= qvn::kNumberedKeys; ++n) {
    struct {
      char formed[qvn::kFormatArea];
      char guard[kGuardBytes];
    } area;
    std::memset(area.guard, kGuard, kGuardBytes);
    qvn::form_numbered_key(pattern, n, area.formed);
    // The key wanted: the pattern with its %d replaced by the one digit n.
    char wanted[qvn::kFormatArea] = {};
    const char* hole = std::strstr(pattern, "%d");
    std::memcpy(wanted, pattern, hole - pattern);
    wanted[hole - pattern] = static_cast<char>('0' + n);
    std::strcat(wanted, hole + 2);
    const bool past_area = !guard_intact(area.guard);
    if (std::strcmp(area.formed, wanted) != 0 || past_area) {
      seen.put(": ").quoted(area.formed).put(" for ").number(n).put(", wanted ").quoted(wanted);
      if (past_area) seen.put(", and bytes written past the area of ").number(qvn::kFormatArea);
      report.line(false, Rule::kFormatKey, seen);
      return;
    }
  }
  report.line(true, Rule::kFormatKey, seen.put(": as wanted"));
}

// Every byte but 0 once, through the translate routine as qvncart's grid names go
// to it, compared with the translation table.
void check_translate(Report& report, const uint8_t* table) {
  constexpr int32_t kLength = 255;
  struct {
    char text[kLength + 1];
    char guard[kGuardBytes];
  } area;
  for (int32_t i = 0; i < kLength; ++i) area.text[i] = static_cast<char>(i + 1);
  area.text[kLength] = '\0';
  std::memset(area.guard, kGuard, kGuardBytes);
  qvn::bridge::translate(area.text, kLength);
  Text seen;
  int32_t differ = 0;
  for (int32_t i = 0; i < kLength; ++i) {
    const uint8_t byte = static_cast<uint8_t>(i + 1), got = static_cast<uint8_t>(area.text[i]);
    if (got == table[byte] || differ++ != 0) continue;
    seen.put("byte ").hex(byte, 2).put(" became ").hex(got, 2).put(", the table gives ").hex(table[byte], 2);
  }
  const bool past = area.text[kLength] != '\0' || !guard_intact(area.guard);
  if (differ == 0 && !past) {
    report.line(true, Rule::kTranslateRoutine, seen.put("the bytes 1 to 255 translated as the table says"));
    return;
  }
  Text failed;
  if (differ != 0) failed.number(differ).put(" of 255 bytes not as the table says; ").put(seen.c_str());
  if (past) failed.put(differ != 0 ? "; " : "").put("bytes written past the length");
  report.line(false, Rule::kTranslateRoutine, failed);
}

void check_translation_table(Report& report, const uint8_t* table) {
  Text seen;
  int32_t zeros = 0;
  for (int32_t b = 1; b < 256; ++b)
    if (table[b] == 0) seen.put(zeros++ == 0 ? "" : ", ").hex(static_cast<uint64_t>(b), 2);
  report.tally(Rule::kTranslationTable, zeros, 255, "no byte but 0 becomes 0", Text().put("bytes that become 0: ").put(seen.c_str()));
}

// The classes qvncart tests, for tab and the printable ASCII bytes: the first row
// that holds a byte gives the bits of which it needs one and the bits it must not have.
struct ClassRow {
  int first, last;
  uint8_t needs_one_of, must_not_have;
};
constexpr ClassRow kClassRows[] = {
    {'\t', '\t', qvn::kClassSpace, qvn::kClassPrintable},
    {' ', ' ', qvn::kClassSpace, qvn::kClassPrintable},
    {'0', '9', qvn::kClassDigit, qvn::kClassSpace},
    {'!', '~', qvn::kClassPrintable, qvn::kClassSpace | qvn::kClassDigit},
};

const ClassRow* row_of(int c) {
  for (const ClassRow& row : kClassRows)
    if (c >= row.first && c <= row.last) return &row;
  return nullptr;
}

void check_char_classes(Report& report, const uint8_t* classes) {
  Text seen;
  int32_t wrong = 0, checked = 0;
  for (int c = 0; c < 0x80; ++c) {
    const ClassRow* row = row_of(c);
    if (row == nullptr) continue;
    ++checked;
    const bool as_wanted = (classes[c] & row->needs_one_of) != 0 && (classes[c] & row->must_not_have) == 0;
    if (as_wanted || wrong++ != 0) continue;
    seen.put("byte ").hex(static_cast<uint64_t>(c), 2).put(" has the classes ").hex(classes[c], 2);
  }
  report.tally(Rule::kCharClass, wrong, checked, "tab and the bytes 0x20 to 0x7e have the classes wanted", seen);
}

}  // namespace

void check_texts(Report& report) {
  check_format(report, qvn::kControlPointLatitudes);
  check_format(report, qvn::kControlPointLongitudes);
  const qvn::HostContext* host = qvn::host_context();
  check_translate(report, host->translation_table);
  check_translation_table(report, host->translation_table);
  check_char_classes(report, host->char_class);
}

}  // namespace qvnprobe
