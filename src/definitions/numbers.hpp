// Readers for the values in definition text: numbers (through the host number
// reader, never past a comma), integers, angles, and two byte searches.
#pragma once

#include <cstdint>

#include "qvncart_host.hpp"

namespace qvn {

// Radians per second of arc: an angle's smallest unit, and the unit of a datum's
// rotations.
inline constexpr double kArcSecond = 4.84813681109536e-06;

bool is_missing(double v);  // any NaN

double read_number(const char* text);
// end may be null; receives text + characters used on success, else text.
double read_number_end(const char* text, const char** end);

// An angle in radians with the code of the fault found in its text: 0, -16 for units
// out of order, -50 for a number that is missing. A faulty angle is the missing
// value that the module writes (-16) or the missing number (-50).
struct Angle {
  double radians;
  int32_t fault;
};
// end may be null.
Angle read_angle(const char* text, const char** end);

enum IntegerStatus : int32_t { kIntDigits = 0, kIntNothing = 1, kIntSignOnly = 2, kIntOverflow = 3 };
// count < 0 means the text's length. examined and value may be null.
int32_t read_integer(const char* text, int32_t count, bool signs_allowed, int32_t* examined,
                     int32_t* value);

// Position of the first byte equal to c among the first count bytes, or -1.
int32_t char_search(const char* text, int32_t count, char c);
// First occurrence of c within the text's length, or null.
const char* find_char(const char* text, char c);

}  // namespace qvn
