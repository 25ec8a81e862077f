// How one number is written: a printf format that the user gives with -f, or the
// fixed-point defaults. A user's format is accepted only when it holds exactly one
// floating-point conversion, so the text can never make printf read an argument
// that is not there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvnconv {

// Below these a value that shows no digit is written as a zero without a sign: what
// the module's arithmetic leaves of a zero. It reads a degree with a 16-digit factor,
// so a point on a central meridian of 10 degrees lands 2e-10 m beside it, where
// PROJ's lands on it (up to 5e-9 m at 180 degrees; a few 1e-15 degrees in angles).
inline constexpr double kLengthZeroTrace = 1e-8;  // metres
inline constexpr double kAngleZeroTrace = 1e-12;  // degrees

class NumberFormat {
 public:
  // "%.9f", "%12.3e", "x=%g m": one conversion of f, F, e, E, g, G, a or A with
  // optional flags, width, precision and an 'l'; "%%" for a percent sign. Anything
  // else (no conversion, two, '*', %s, %n): nothing.
  static std::optional<NumberFormat> from_printf(std::string_view format);
  // Like printf "%.<digits>f".
  static NumberFormat fixed(int digits);

  // The same format, writing a value below `limit` that shows no digit as 0.
  NumberFormat with_zero_trace(double limit) const;

  void append(std::string& out, double value) const;

 private:
  void append_formatted(std::string& out, double value) const;

  std::string printf_format_;
  int fixed_digits_ = -1;  // >= 0: written without printf, same text as "%.<n>f"
  std::string zero_;       // how 0 is written: the height of most lines, so kept ready
  double zero_trace_ = 0;  // below it, a value that shows no digit is written as zero_
};

}  // namespace qvnconv
