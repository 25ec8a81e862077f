// The host's message texts that qvncart needs: the definitions of its named datums,
// fetched and taken into a parameter list by qvncart's own datum step, and a text for
// every error message that qvncart reports.
#include <cmath>
#include <cstring>

#include "definitions/datum_step.hpp"
#include "definitions/entry_list.hpp"
#include "definitions/named_tables.hpp"
#include "definitions/numbers.hpp"
#include "host/bridge.hpp"
#include "report.hpp"

namespace qvnprobe {
namespace {

// The length the host gives for message n of qvncart's set, fetched as qvncart fetches
// a datum definition; whether it fits the area is the check.
int32_t fetched_length(int32_t message) {
  char area[qvn::kDefinitionArea];
  return qvn::bridge::message_fetch(area, qvn::kDefinitionArea, qvn::kMessageSet, message);
}

Text& name_datum(Text& text, const qvn::DatumRow& row) {
  return text.put("message ").number(row.definition_message).put(" (").put(row.name).put(")");
}

// A towgs84 value: 3 or 7 numbers, each read whole by the number reader.
bool shifts_read_whole(const char* value, Text& seen) {
  int32_t numbers = 0;
  for (const char* p = value;; ++p) {
    const char* end = p;
    const double number = qvn::read_number_end(p, &end);
    ++numbers;
    if (std::isnan(number) || (*end != ',' && *end != '\0')) {
      seen.put(": value ").number(numbers).put(" is not read whole as a number");
      return false;
    }
    p = std::strchr(p, ',');
    if (p == nullptr) break;
  }
  if (numbers != 3 && numbers != 7) {
    seen.put(": ").number(numbers).put(" shift values, not 3 or 7");
    return false;
  }
  return true;
}

bool grid_names_present(const char* value, Text& seen) {
  for (const char* p = value;; ++p) {
    const char* name = *p == '@' ? p + 1 : p;
    if (*name == ',' || *name == '\0') {
      seen.put(": an empty grid name");
      return false;
    }
    p = std::strchr(p, ',');
    if (p == nullptr) return true;
  }
}

// The entry as qvncart keeps it after its datum step, and the datum type it gave.
bool datum_entry_usable(const char* entry, int32_t datum_type, Text& seen) {
  seen.put(" gives ").quoted(entry);
  if (std::strpbrk(entry, " \t") != nullptr) {
    seen.put(": a blank in one entry");
    return false;
  }
  const char* equals = std::strchr(entry, '=');
  const size_t key = equals == nullptr ? 0 : static_cast<size_t>(equals - entry);
  if (key == 7 && std::strncmp(entry, "towgs84", key) == 0) {
    if (!shifts_read_whole(equals + 1, seen)) return false;
  } else if (key == 8 && std::strncmp(entry, "nadgrids", key) == 0) {
    if (!grid_names_present(equals + 1, seen)) return false;
  } else {
    seen.put(": no towgs84= or nadgrids= entry");
    return false;
  }
  if (datum_type == qvn::kDatumUnknown) {
    seen.put(": the datum gets no shift");
    return false;
  }
  return true;
}

void check_datum(Report& report, const qvn::DatumRow& row) {
  Text seen;
  name_datum(seen, row);
  const int32_t length = fetched_length(row.definition_message);
  if (length < 1 || length >= qvn::kDefinitionArea) {
    seen.put(length < 1 ? ": no text, length " : ": length ").number(length);
    report.line(false, Rule::kDatumMessage, seen);
    return;
  }
  report.line(true, Rule::kDatumMessage, Text(seen).put(": ").number(length).put(" characters"));

  char definition[64] = "datum=";
  std::strncat(definition, row.name, sizeof definition - 1 - std::strlen(definition));
  qvn::ParamEntry* list = qvn::make_entry(definition);
  if (list == nullptr) {
    report.line(false, Rule::kDatumEntry, seen.put(": no host memory for the parameter list"));
    return;
  }
  qvn::CoordSystem cs{};
  const qvn::Outcome outcome = qvn::datum_step(list, &cs);
  if (!outcome.goes_on()) {
    report.line(false, Rule::kDatumEntry, seen.put(": the datum step ended with code ").number(outcome.code()));
  } else {
    const bool usable = datum_entry_usable(qvn::last_entry(list)->text, cs.datum_type, seen);
    report.line(usable, Rule::kDatumEntry, seen);
  }
  qvn::release_entries(list);
}

// Every code qvncart reports to the host: all but success and the one it leaves
// in the caller's variable without a report.
struct CodeRow {
  int32_t code;
  int32_t message;
};
#define QVNPROBE_CODE_ROW(c_name, cxx_name, code, transient, text, meaning) {code, QVN_MESSAGE_OF(code)},
constexpr CodeRow kCodeRows[] = {QVN_ERROR_CODES(QVNPROBE_CODE_ROW, QVN_NO_ROW)};
#undef QVNPROBE_CODE_ROW

bool reported(const CodeRow& row) { return row.code != qvn::kOk && row.code != qvn::kTooManyEntries; }

// Codes that share a message are checked under their first row.
bool first_with_message(const CodeRow& row) {
  for (const CodeRow& other : kCodeRows)
    if (reported(other) && other.message == row.message) return &other == &row;
  return false;
}

void check_error_messages(Report& report) {
  Text missing;
  int32_t messages = 0, without_text = 0;
  for (const CodeRow& row : kCodeRows) {
    if (!reported(row) || !first_with_message(row)) continue;
    ++messages;
    const int32_t length = fetched_length(row.message);
    if (length >= 1 && length < qvn::kDefinitionArea) continue;
    missing.put(without_text++ == 0 ? "" : ", ").number(row.message);
  }
  report.tally(Rule::kErrorMessages, without_text, messages, "each message has a text",
               Text().put("no text of 1 to 255 characters for ").put(missing.c_str()));
}

}  // namespace

void check_messages(Report& report) {
  for (const qvn::DatumRow* row = qvn::kDatums; row->name != nullptr; ++row)
    if (row->definition_message != 0) check_datum(report, *row);
  check_error_messages(report);
}

}  // namespace qvnprobe
