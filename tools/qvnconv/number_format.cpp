/*
 * Checks a printf format once, then writes many numbers with it. Both factories store the format,
 * pick append_fixed or printf for it, and keep the text of 0.0 ready. append uses that text for a
 * plain zero, tests tiny values for a visible digit, and leaves the rest to append_formatted.
 */
#include "number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "decimal.hpp"

namespace qvnconv {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

size_t skip_digits(std::string_view s, size_t i) {
  while (i < s.size() && is_digit(s[i])) ++i;
  return i;
}

}  // namespace

std::optional<NumberFormat> NumberFormat::from_printf(std::string_view format) {
  int conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // After "%%" the scan goes on behind both signs; a lone % at the end falls through to the
    // refusal below.
    if (++i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    i = skip_digits(format, i);
    if (i < format.size() && format[i] == '.') i = skip_digits(format, i + 1);
    if (i < format.size() && format[i] == 'l') ++i;
    if (i >= format.size() || std::string_view("fFeEgGaA").find(format[i]) == std::string_view::npos)
      return std::nullopt;
    ++conversions;
  }
  // snprintf later gets the format as a C string, which would end early at an embedded null.
  if (conversions != 1 || format.find('\0') != std::string_view::npos) return std::nullopt;

  NumberFormat result;
  result.printf_format_ = format;
  // The plain "%.<n>f" is by far the most common: it takes the fast path.
  if (format.size() >= 4 && format.substr(0, 2) == "%." && format.back() == 'f' &&
      skip_digits(format, 2) == format.size() - 1 && format.size() <= 5) {
    // One or two digits reach this: "%.12f" gives 12, while "%.f" stays with printf.
    result.fixed_digits_ = 0;
    std::from_chars(format.data() + 2, format.data() + format.size() - 1, result.fixed_digits_);
  }
  // Comes after the format and digits are set, since append_formatted reads them.
  result.append_formatted(result.zero_, 0.0);
  return result;
}

NumberFormat NumberFormat::fixed(int digits) {
  NumberFormat result;
  result.fixed_digits_ = digits;
  result.printf_format_ = "%." + std::to_string(digits) + "f";
  result.append_formatted(result.zero_, 0.0);
  return result;
}

NumberFormat NumberFormat::with_zero_trace(double limit) const {
  NumberFormat result = *this;
  result.zero_trace_ = limit;
  return result;
}

void NumberFormat::append(std::string& out, double value) const {
  if (value == 0 && !std::signbit(value)) {
    out += zero_;
    return;
  }
  // A zero, or the trace of one that the module's arithmetic leaves, is written as
  // 0, without a sign, where it shows no digit (cs2cs writes 0.00 there).
  if (std::fabs(value) < zero_trace_ || value == 0) {
    const size_t at = out.size();
    append_formatted(out, value);
    // With "%.3f" and a limit of 1e-8, -2e-10 is written as -0.000 and becomes 0.000; with "%g"
    // its 2 shows and it stays.
    if (out.find_first_of("123456789", at) == std::string::npos) out.replace(at, std::string::npos, zero_);
    return;
  }
  append_formatted(out, value);
}

void NumberFormat::append_formatted(std::string& out, double value) const {
  if (fixed_digits_ >= 0) {
    append_fixed(out, value, fixed_digits_);
    return;
  }
  char buffer[128];
  const int n = std::snprintf(buffer, sizeof buffer, printf_format_.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buffer) {
    out.append(buffer, static_cast<size_t>(n));
    return;
  }
  // n does not count the terminating null, so the string gets one extra character for it, dropped
  // again afterwards.
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(n) + 1);
  std::snprintf(out.data() + at, static_cast<size_t>(n) + 1, printf_format_.c_str(), value);
  out.resize(at + static_cast<size_t>(n));
}

}  // namespace qvnconv
