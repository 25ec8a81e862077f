#include "decimal.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace qvnconv {
namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// [-]digits[.digits] making up the whole text.
bool read_plain(std::string_view text, double& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  double magnitude;
  if (text.empty() || read_plain_prefix(text, magnitude) != text.size()) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes n backwards, ending before p, with `digits` of its digits after a decimal
// point and at least one before it. Constant divisors only: they compile to
// multiplications.
char* put_fixed_digits(char* p, uint32_t n, int digits) {
  const auto put_pair = [&] {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (n % 100), 2);
    n /= 100;
  };
  int left = digits;
  for (; left >= 2; left -= 2) put_pair();
  if (left == 1) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  if (digits > 0) *--p = '.';
  while (n >= 100) put_pair();
  if (n >= 10) {
    put_pair();
  } else {
    *--p = static_cast<char>('0' + n);
  }
  return p;
}

// printf rounds the exact value of the double. The scaled product below is off by at
// most half a unit in its last place, so away from a tie it rounds the same way;
// near a tie (and for large numbers) the exact formatter decides.
bool append_fixed_quick(std::string& out, double value, int digits) {
  if (digits > 9) return false;
  const double scaled = std::fabs(value) * kPowersOfTen[digits];
  if (!(scaled < 2147483648.0)) return false;  // NaN too
  const int32_t whole = static_cast<int32_t>(scaled);  // the floor, as scaled is not negative
  const double fraction = scaled - whole;              // exact
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50 + 0x1p-60) return false;
  const uint32_t n = static_cast<uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);

  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* p = put_fixed_digits(end, n, digits);
  if (std::signbit(value)) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
  return true;
}

// The exact formatter, for what the quick path leaves: kept out of line, so that its
// large buffer does not weigh on the quick path's calls.
[[gnu::noinline]] void append_fixed_exact(std::string& out, double value, int digits) {
  char buffer[400];  // %.<n>f of the largest double with n up to 30 fits
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
  if (ec == std::errc()) {
    out.append(buffer, static_cast<size_t>(end - buffer));
    return;
  }
  std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", digits, value)) + 1, '\0');
  text.resize(static_cast<size_t>(std::snprintf(text.data(), text.size(), "%.*f", digits, value)));
  out += text;
}

}  // namespace

size_t read_plain_prefix(std::string_view text, double& value) {
  const char* const start = text.data();
  const char* const end = start + text.size();
  // One pass reads the digits into 32 bits, which are quick here: exact up to nine
  // digits, which most coordinates have. The bits of a longer number are dropped.
  const char* p = start;
  uint32_t short_n = 0;
  while (p != end && is_digit(*p)) short_n = short_n * 10 + static_cast<uint32_t>(*p++ - '0');
  const size_t integer_digits = static_cast<size_t>(p - start);
  size_t fraction_digits = 0;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    while (p != end && is_digit(*p)) short_n = short_n * 10 + static_cast<uint32_t>(*p++ - '0');
    fraction_digits = static_cast<size_t>(p - fraction);
  }
  const size_t digits = integer_digits + fraction_digits;
  if (digits == 0 || fraction_digits > 22) return 0;
  double mantissa = short_n;
  if (digits > 9) {
    // A second pass in 64 bits, where up to 15 significant digits the integer stays
    // exact.
    uint64_t n = 0;
    int significant = 0;  // digits from the first one that is not zero
    for (const char* c = start; c != p; ++c) {
      if (*c == '.') continue;
      n = n * 10 + static_cast<uint64_t>(*c - '0');
      if (n != 0 && ++significant > 15) return 0;
    }
    mantissa = static_cast<double>(n);
  }
  value = mantissa / kPowersOfTen[fraction_digits];
  return static_cast<size_t>(p - start);
}

bool read_decimal(std::string_view text, double& value) {
  if (read_plain(text, value)) return true;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::general);
  return ec == std::errc() && end == text.data() + text.size();
}

void append_fixed(std::string& out, double value, int digits) {
  if (!append_fixed_quick(out, value, digits)) append_fixed_exact(out, value, digits);
}

}  // namespace qvnconv
