// A bounded text into which the projection layer writes the definition that PROJ
// receives. Numbers are written without the locale in the shortest form that reads
// back as exactly the double the module holds: PROJ's number reader rounds correctly
// on both platforms (the C library's on Linux, mingw's own on Windows), and PROJ's
// parsing of a definition takes time in proportion to its length.
#pragma once

#include <cstdint>

namespace qvn {

// The readers' degree factor has 16 digits, so 90 degrees reads a hair above a
// quarter turn, where PROJ refuses a latitude: such a value is the quarter turn
// itself, for PROJ and for the checks made before it.
double angle_for_proj(double radians);

class DefinitionText {
 public:
  void append(const char* text);
  void append_number(double value);
  // Radians with PROJ's "r" mark, as angle_for_proj gives them.
  void append_angle(double radians);
  void append_integer(int32_t value);

  // False once anything did not fit; the text is then not to be used.
  bool complete() const { return !overflow_; }
  const char* c_str() const { return text_; }

 private:
  void append_span(const char* text, int32_t n);

  static constexpr int32_t kCapacity = 2048;
  char text_[kCapacity] = {};
  int32_t length_ = 0;
  bool overflow_ = false;
};

}  // namespace qvn
