#include "angle_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "decimal.hpp"
#include "number_format.hpp"

namespace qvnconv {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An unsigned decimal number at t[pos]: digits, an optional fraction, and an
// exponent only when a digit follows the 'e' (so "5e" is 5 east, "1e2" is 100).
bool read_unsigned(std::string_view t, size_t& pos, double& value) {
  const size_t plain = read_plain_prefix(t.substr(pos), value);
  const size_t after = pos + plain;
  const bool exponent_follows = after + 1 < t.size() && (t[after] == 'e' || t[after] == 'E') &&
                                (is_digit(t[after + 1]) || ((t[after + 1] == '+' || t[after + 1] == '-') &&
                                                            after + 2 < t.size() && is_digit(t[after + 2])));
  if (plain != 0 && !exponent_follows) {
    pos = after;
    return true;
  }
  // Long mantissas and exponents: the full reader.
  size_t end = pos, digits = 0;
  for (; end < t.size() && is_digit(t[end]); ++end) ++digits;
  if (end < t.size() && t[end] == '.')
    for (++end; end < t.size() && is_digit(t[end]); ++end) ++digits;
  if (digits == 0) return false;
  if (end < t.size() && (t[end] == 'e' || t[end] == 'E')) {
    size_t exp = end + 1;
    if (exp < t.size() && (t[exp] == '+' || t[exp] == '-')) ++exp;
    if (exp < t.size() && is_digit(t[exp])) {
      for (end = exp; end < t.size() && is_digit(t[end]); ++end) {
      }
    }
  }
  if (!read_decimal(t.substr(pos, end - pos), value)) return false;
  pos = end;
  return true;
}

// Unit mark at t[pos]: 0 degrees, 1 minutes, 2 seconds, -1 none.
int read_unit(std::string_view t, size_t& pos) {
  if (pos >= t.size()) return -1;
  switch (t[pos]) {
    case 'd':
    case 'D': ++pos; return 0;
    case '\'': ++pos; return 1;
    case '"': ++pos; return 2;
  }
  if (t.substr(pos, 2) == "\xC2\xB0") {  // the degree sign in UTF-8
    pos += 2;
    return 0;
  }
  return -1;
}

}  // namespace

std::optional<double> read_angle(std::string_view t) {
  size_t pos = 0;
  bool negative = false;
  if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) negative = t[pos++] == '-';
  static constexpr double kPerUnit[] = {1.0, 60.0, 3600.0};
  double degrees = 0;
  int last_unit = -1;
  for (;;) {
    double value;
    if (!read_unsigned(t, pos, value)) {
      if (last_unit < 0) return std::nullopt;
      break;
    }
    int unit = read_unit(t, pos);
    // A lone number with an r is in radians, as cs2cs reads it (0.17r).
    if (unit < 0 && last_unit < 0 && pos < t.size() && (t[pos] == 'r' || t[pos] == 'R')) {
      ++pos;
      degrees = value * (180.0 / M_PI);
      break;
    }
    const bool implicit = unit < 0;
    if (implicit) unit = last_unit + 1;
    if (unit <= last_unit || unit > 2) return std::nullopt;
    degrees += value / kPerUnit[unit];
    last_unit = unit;
    if (implicit) break;
  }
  // A hemisphere letter decides the sign, whatever sign was written (as cs2cs reads it).
  if (pos < t.size()) {
    switch (t[pos]) {
      case 'S': case 's': case 'W': case 'w': negative = true; ++pos; break;
      case 'N': case 'n': case 'E': case 'e': negative = false; ++pos; break;
    }
  }
  if (pos != t.size()) return std::nullopt;
  return negative ? -degrees : degrees;
}

namespace {

void append_uint(std::string& out, uint64_t v, int min_width) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  for (int n = static_cast<int>(end - buf); n < min_width; ++n) out += '0';
  out.append(buf, static_cast<size_t>(end - buf));
}

constexpr uint64_t kPowersOfTen[kMaxSecondsDigits + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace

void append_dms(std::string& out, double radians, DmsStyle style, char positive, char negative) {
  // Counting in units of the last written seconds digit rounds once, so 59.9996"
  // carries into the minutes instead of printing as 60". One factor from radians
  // to those units, rounded half up, gives the same digits as cs2cs.
  const uint64_t scale = kPowersOfTen[style.digits];
  const double units_per_radian = 180.0 / M_PI * 3600.0 * static_cast<double>(scale);
  const double rounded = std::floor(std::fabs(radians) * units_per_radian + 0.5);
  // The trace of a zero that shows no digit takes the positive letter.
  const bool zero_trace = rounded == 0 && std::fabs(radians) * (180.0 / M_PI) < kAngleZeroTrace;
  const char hemisphere = radians < 0 && !zero_trace ? negative : positive;
  if (!(rounded < 0x1p63)) {  // beyond any count of seconds: whole degrees in exponent form
    char buffer[32];
    out.append(buffer, static_cast<size_t>(std::snprintf(buffer, sizeof buffer, "%.6gd",
                                                         std::fabs(radians) * (180.0 / M_PI))));
    out += hemisphere;
    return;
  }
  const uint64_t units = static_cast<uint64_t>(rounded);
  const uint64_t per_minute = 60 * scale;
  uint64_t second_units = units % per_minute;
  const uint64_t minutes = units / per_minute % 60;
  const uint64_t whole_degrees = units / per_minute / 60;

  append_uint(out, whole_degrees, 0);
  out += 'd';
  if (style.fixed_width || minutes != 0 || second_units != 0) {
    append_uint(out, minutes, style.fixed_width ? 2 : 0);
    out += '\'';
  }
  if (style.fixed_width || second_units != 0) {
    int digits = style.digits;
    if (!style.fixed_width)
      while (digits > 0 && second_units % 10 == 0) second_units /= 10, --digits;
    const uint64_t fraction_scale = kPowersOfTen[digits];
    append_uint(out, second_units / fraction_scale, style.fixed_width ? 2 : 0);
    if (digits > 0) {
      out += '.';
      append_uint(out, second_units % fraction_scale, digits);
    }
    out += '"';
  }
  out += hemisphere;
}

}  // namespace qvnconv
