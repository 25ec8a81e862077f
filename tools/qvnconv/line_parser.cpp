#include "line_parser.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "angle_text.hpp"
#include "decimal.hpp"

namespace qvnconv {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

void skip_blanks(std::string_view line, size_t& pos) {
  while (pos < line.size() && is_blank(line[pos])) ++pos;
}

// The next blank-separated token at or after pos; empty at the end of the line.
std::string_view next_token(std::string_view line, size_t& pos) {
  skip_blanks(line, pos);
  const size_t start = pos;
  while (pos < line.size() && !is_blank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

// The common case read in place, without cutting out the token first: a plain number,
// [+|-]digits[.digits], that the next blank or the end of the line ends. It reads the
// same value as read_number and read_angle would; anything else is left to them.
bool read_plain_token(std::string_view line, size_t& pos, double& value) {
  size_t at = pos;
  const bool negative = at < line.size() && line[at] == '-';
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
  double magnitude;
  const size_t length = read_plain_prefix(line.substr(at), magnitude);
  at += length;
  if (length == 0 || (at < line.size() && !is_blank(line[at]))) return false;
  value = negative ? -magnitude : magnitude;
  pos = at;
  return true;
}

// A token from whose start C's strtod, which cs2cs reads heights with, takes a number:
// a sign, then a digit, a point and a digit, or inf or nan in any case.
bool starts_like_a_number(std::string_view token) {
  size_t at = token.empty() || (token[0] != '+' && token[0] != '-') ? 0 : 1;
  const auto digit = [&](size_t i) { return i < token.size() && token[i] >= '0' && token[i] <= '9'; };
  if (digit(at) || (at < token.size() && token[at] == '.' && digit(at + 1))) return true;
  const auto word = [&](std::string_view w) {
    if (token.size() < at + w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
      if ((token[at + i] | 0x20) != w[i]) return false;
    return true;
  };
  return word("inf") || word("nan");
}

// cs2cs fails a point whose height is positive infinity: inf, infinity or beyond the
// largest double.
bool is_positive_infinity(std::string_view token) {
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  std::string lower(token);
  for (char& c : lower) c = static_cast<char>(c | 0x20);
  if (lower == "inf" || lower == "infinity") return true;
  if (token.empty() || token[0] == '-') return false;
  const std::string text(token);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && value == HUGE_VAL;
}

}  // namespace

bool read_number(std::string_view token, double& value) {
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  const size_t lead = !token.empty() && token[0] == '-' ? 1 : 0;
  if (token.size() <= lead) return false;
  const char first = token[lead];
  if (!(first >= '0' && first <= '9') && first != '.') return false;  // no inf, nan
  if (token.size() > lead + 1 && first == '0' && (token[lead + 1] == 'x' || token[lead + 1] == 'X'))
    return false;
  return read_decimal(token, value);
}

ParsedLine parse_line(std::string_view line, LineSyntax syntax) {
  ParsedLine parsed;
  size_t pos = 0;
  skip_blanks(line, pos);
  if (pos == line.size() || line[0] == syntax.control) return parsed;

  auto read_coordinate = [&](double& value) {
    skip_blanks(line, pos);
    if (read_plain_token(line, pos, value)) return true;
    const std::string_view token = next_token(line, pos);
    if (!syntax.geographic) return read_number(token, value);
    const std::optional<double> angle = read_angle(token);
    if (angle) value = *angle;
    return angle.has_value();
  };
  parsed.kind = LineKind::kNoCoordinates;
  if (!read_coordinate(parsed.x) || !read_coordinate(parsed.y)) return parsed;
  if (syntax.latitude_first) std::swap(parsed.x, parsed.y);
  parsed.kind = LineKind::kPoint;
  parsed.coordinates_end = pos;

  // A height is read whole, as x and y are; a token that cs2cs would read only in part
  // (100m, 1,5, 0x10, nan) is refused. Text that holds no number is passed on.
  size_t after_z = pos;
  skip_blanks(line, after_z);
  if (after_z == line.size()) return parsed;  // no height: z stays 0
  if (read_plain_token(line, after_z, parsed.z)) {
    parsed.coordinates_end = after_z;
    return parsed;
  }
  const std::string_view token = next_token(line, after_z);
  if (read_number(token, parsed.z)) {
    parsed.coordinates_end = after_z;
  } else if (is_positive_infinity(token)) {
    parsed.x = parsed.y = NAN;
    parsed.z = HUGE_VAL;
    parsed.coordinates_end = after_z;
  } else {
    parsed.z = 0;
    if (starts_like_a_number(token)) parsed.kind = LineKind::kBadHeight;
  }
  return parsed;
}

}  // namespace qvnconv
