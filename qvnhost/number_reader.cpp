// The host number reader (vector 0, routine 305): the longest decimal number at the
// start of the text, never reading past the count it was given.
#include <cmath>
#include <cstring>

#include "float_control.hpp"
#include "host_impl.hpp"
#include "platform.hpp"

namespace qvnhost {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int32_t digits(const char* text, int32_t from, int32_t count) {
  int32_t i = from;
  while (i < count && is_digit(text[i])) ++i;
  return i - from;
}

// Decimal conversion independent of the process locale and of its floating-point
// state: the C library rounds a decimal in the current rounding mode, and a host
// reads a definition's number to the nearest double whatever mode it runs in. The
// state, flags included, is left as it was found.
double convert(const std::string& number) {
  const HostArithmetic own_state;
  return c_locale_strtod(number.c_str());
}

bool all_zero(const uint32_t* words, int n) {
  for (int i = 0; i < n; ++i)
    if (words[i] != 0) return false;
  return true;
}

}  // namespace

// Sign, digits, point, digits, then an exponent only when digits follow it.
int32_t scan_decimal(const char* text, int32_t count) {
  int32_t i = 0;
  if (i < count && (text[i] == '+' || text[i] == '-')) ++i;
  const int32_t whole = digits(text, i, count);
  i += whole;
  int32_t fraction = 0;
  if (i < count && text[i] == '.') {
    fraction = digits(text, i + 1, count);
    if (whole == 0 && fraction == 0) return 0;
    i += 1 + fraction;
  }
  if (whole == 0 && fraction == 0) return 0;
  if (i < count && (text[i] == 'e' || text[i] == 'E')) {
    int32_t j = i + 1;
    if (j < count && (text[j] == '+' || text[j] == '-')) ++j;
    const int32_t exponent = digits(text, j, count);
    if (exponent > 0) i = j + exponent;
  }
  return i;
}

int32_t read_number(const char* text, int32_t count, double* value) {
  const int32_t scanned = text == nullptr || count <= 0 ? 0 : scan_decimal(text, count);
  if (scanned == 0) return 0;
  // A decimal beyond the range of a double is no number this host can give: an
  // infinity would pass every check and turn each point into a NaN later.
  const double number = convert(std::string(text, scanned));
  if (!std::isfinite(number)) return 0;
  *value = number;
  return scanned;
}

int32_t Host::Impl::number_reader(qvn::NumberRequest* request) {
  const int32_t count = request->count;
  const char* text = request->text;
  if (request->number_format != number_format.number_format)
    fail("number request carries format handle %#x, the host's is %#x", request->number_format,
         number_format.number_format);
  if (request->count_copy != count || request->zero_4 != 0 || !all_zero(request->zero_20, 3) ||
      !all_zero(request->zero_36, 5))
    fail("malformed number request (count %d, copy %d)", count, request->count_copy);
  if (request->result == nullptr) fail("number request without a result slot");

  double value = 0;
  const int32_t used = read_number(text, count, &value);
  // What a caller needs to tell whether a text was read whole: where it starts, how
  // much of it the host could see and how much it took (0 when it read no number).
  if (recording()) record({qvn::kNumberReader.vector, qvn::kNumberReader.routine,
          {static_cast<int64_t>(reinterpret_cast<uintptr_t>(request)), count,
           static_cast<int64_t>(reinterpret_cast<uintptr_t>(text)), used},
          text != nullptr && count > 0 ? std::string(text, count) : std::string()});
  if (used == 0) {
    *request->result = std::nan("");
    request->count = 0;
    return 1;
  }
  *request->result = value;
  request->count = used;
  return 0;
}

}  // namespace qvnhost
