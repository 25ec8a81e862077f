// One input line: two coordinates and an optional third, the rest passed through.
#pragma once

#include <string_view>

namespace qvnconv {

enum class LineKind {
  kText,           // blank, or starts with the control character: written out unchanged
  kPoint,          // coordinates read
  kNoCoordinates,  // neither: reported, then written out unchanged
  kBadHeight,      // coordinates, and a height that cs2cs would read only in part: the same
};

struct ParsedLine {
  LineKind kind = LineKind::kText;
  // As written: degrees for geographic input. A height of positive infinity (inf, 1e400),
  // for which cs2cs fails the point, makes x and y NaN: the point prints as failed.
  double x = 0, y = 0, z = 0;
  size_t coordinates_end = 0;  // the line up to here holds the coordinates; the rest is text
};

struct LineSyntax {
  bool geographic = false;  // degrees, decimal or degrees/minutes/seconds
  bool latitude_first = false;  // the first two numbers come as y x (-r)
  char control = '#';           // a line starting with it passes through (-t)
};

// `line` without its line feed.
ParsedLine parse_line(std::string_view line, LineSyntax syntax);

// A plain decimal number making up the whole token: optional sign, digits with an
// optional fraction, optional exponent. No hexadecimal, infinity or NaN.
bool read_number(std::string_view token, double& value);

}  // namespace qvnconv
