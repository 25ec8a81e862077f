// How one number is written: a printf format that the user gives with -f, or the
// fixed-point defaults. A user's format is accepted only when it holds exactly one
// floating-point conversion, so the text can never make printf read an argument
// that is not there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvnconv {

class NumberFormat {
 public:
  // "%.9f", "%12.3e", "x=%g m": one conversion of f, F, e, E, g, G, a or A with
  // optional flags, width, precision and an 'l'; "%%" for a percent sign. Anything
  // else (no conversion, two, '*', %s, %n): nothing.
  static std::optional<NumberFormat> from_printf(std::string_view format);
  // Like printf "%.<digits>f".
  static NumberFormat fixed(int digits);

  void append(std::string& out, double value) const;

 private:
  void append_formatted(std::string& out, double value) const;

  std::string printf_format_;
  int fixed_digits_ = -1;  // >= 0: written without printf, same text as "%.<n>f"
  std::string zero_;       // how 0 is written: the height of most lines, so kept ready
};

}  // namespace qvnconv
