/*
 * Builds the text through append_span, which alone moves length_ and sets overflow_; after one
 * piece fails to fit, all later ones are dropped.
 */
#include "definitions/projections/definition_text.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace qvn {

void DefinitionText::append_span(const char* text, int32_t n) {
  // Equality is refused because the terminator needs a byte: at length_ 2040, 7 characters fit and
  // 8 do not.
  if (overflow_ || n >= kCapacity - length_) {
    overflow_ = true;
    return;
  }
  std::memcpy(text_ + length_, text, static_cast<size_t>(n));
  length_ += n;
  text_[length_] = '\0';
}

void DefinitionText::append(const char* text) {
  append_span(text, static_cast<int32_t>(std::strlen(text)));
}

void DefinitionText::append_number(double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminator, so the length comes from its end pointer.
  append_span(digits, static_cast<int32_t>(result.ptr - digits));
}

double angle_for_proj(double radians) {
  constexpr double kQuarterTurn = M_PI_2;
  constexpr double kReadingSlack = 1e-12;
  const double magnitude = std::fabs(radians);
  // An excess of 1e-13 snaps to the signed quarter turn; 1e-11 stays as it is.
  if (magnitude > kQuarterTurn && magnitude - kQuarterTurn < kReadingSlack)
    return std::copysign(kQuarterTurn, radians);
  return radians;
}

void DefinitionText::append_angle(double radians) {
  append_number(angle_for_proj(radians));
  append("r");
}

void DefinitionText::append_integer(int32_t value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  append_span(digits, static_cast<int32_t>(result.ptr - digits));
}

}  // namespace qvn
