#include "decimal.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace qvnconv {
namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// [-]digits[.digits] with at most 15 significant digits: the digits make an exact
// integer and the power of ten is exact, so one division rounds correctly.
bool read_plain(std::string_view text, double& value) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint64_t mantissa = 0;
  int digits = 0, fraction_digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (mantissa != 0 && ++digits > 15) return false;
      if (point) ++fraction_digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (text.size() == (negative ? 1u : 0u) + (point ? 1u : 0u)) return false;  // no digit
  if (fraction_digits > 22) return false;
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fraction_digits];
  value = negative ? -magnitude : magnitude;
  return true;
}

// printf rounds the exact value of the double. The scaled product below is off by at
// most half a unit in its last place, so away from a tie it rounds the same way;
// near a tie (and for large numbers) the exact formatter decides.
bool append_fixed_quick(std::string& out, double value, int digits) {
  if (digits > 9) return false;
  const double scaled = std::fabs(value) * kPowersOfTen[digits];
  if (!(scaled < 4294967295.0)) return false;  // NaN too
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;  // exact
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50 + 0x1p-60) return false;
  uint32_t n = static_cast<uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);

  char buffer[16];
  char* end = buffer + sizeof buffer;
  char* p = end;
  for (int written = 0; n != 0 || written <= digits; ++written) {
    if (written == digits && digits > 0) *--p = '.';
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  if (std::signbit(value)) out += '-';
  out.append(p, end);
  return true;
}

}  // namespace

bool read_decimal(std::string_view text, double& value) {
  if (read_plain(text, value)) return true;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::general);
  return ec == std::errc() && end == text.data() + text.size();
}

void append_fixed(std::string& out, double value, int digits) {
  if (append_fixed_quick(out, value, digits)) return;
  char buffer[400];  // %.<n>f of the largest double with n up to 30 fits
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
  if (ec == std::errc()) {
    out.append(buffer, end);
    return;
  }
  std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", digits, value)) + 1, '\0');
  text.resize(static_cast<size_t>(std::snprintf(text.data(), text.size(), "%.*f", digits, value)));
  out += text;
}

}  // namespace qvnconv
