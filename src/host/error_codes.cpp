#include "host/error_codes.hpp"

#include <algorithm>
#include <array>

#include "host/bridge.hpp"
#include "qvncart_host.hpp"

namespace qvn {
namespace {

struct TransientRow {
  int32_t code;
  bool transient;
};
#define QVN_TRANSIENT_CODE(c_name, cxx_name, code, transient, text, meaning) {code, transient != 0},
#define QVN_TRANSIENT_SPARE(code, transient, text) {code, transient != 0},
constexpr TransientRow kRows[] = {QVN_ERROR_CODES(QVN_TRANSIENT_CODE, QVN_TRANSIENT_SPARE)};
#undef QVN_TRANSIENT_SPARE
#undef QVN_TRANSIENT_CODE

constexpr bool codes_are_unique() {
  for (const TransientRow& a : kRows)
    if (std::count_if(std::begin(kRows), std::end(kRows), [&](const TransientRow& b) { return b.code == a.code; }) != 1)
      return false;
  return true;
}
static_assert(codes_are_unique(), "each code has one row");
// The table below covers the negative codes only.
static_assert(std::none_of(std::begin(kRows), std::end(kRows), [](const TransientRow& r) { return r.transient && r.code > 0; }),
              "only negative codes are transient");

// Every negative code of the rows has an entry, so the deepest one bounds the table.
constexpr int32_t kDeepestCode =
    -std::min_element(std::begin(kRows), std::end(kRows), [](const TransientRow& a, const TransientRow& b) {
      return a.code < b.code;
    })->code;

// Indexed by the negated code. A transient code marks only the failing point of a
// transform of several points; every other code ends the call.
constexpr std::array<bool, kDeepestCode + 1> kTransient = [] {
  std::array<bool, kDeepestCode + 1> table{};
  for (const TransientRow& r : kRows)
    if (r.code < 0) table[-r.code] = r.transient;
  return table;
}();

}  // namespace

bool is_transient(int32_t code) {
  if (code > -1 || code < -kDeepestCode) return false;
  return kTransient[-code];
}

int32_t code_magnitude(int32_t code) { return static_cast<int32_t>(code_magnitude_of(code)); }

int32_t message_number(int32_t code) { return message_of_code(code); }

void report_error(int32_t code) {
  bridge::error_report(static_cast<int32_t>(kMessageSet), message_number(code));
}

}  // namespace qvn
