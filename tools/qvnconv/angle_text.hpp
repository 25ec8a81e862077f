// Geographic coordinates as people write them: decimal degrees or degrees, minutes
// and seconds with hemisphere letters on input, and cs2cs's degree/minute/second
// notation on output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvnconv {

// Reads one whole token as an angle in degrees: "10.5", "-3", "111.5W",
// "10d30'15\"E", "52d22.5'N", "45°15'33.1\"". Components come in the order degrees,
// minutes, seconds; a number after the last unit takes the next smaller unit
// ("10d30" is 10 degrees 30 minutes); a lone number with an r (or R) is in radians
// ("0.17r"). S and W (either case) negate. Anything else in the token: no angle.
std::optional<double> read_angle(std::string_view token);

// How seconds are written: `digits` fractional digits (0 to 8); `fixed_width`
// keeps every field with leading zeros and trailing zeros (cs2cs -W), otherwise
// trailing zeros and zero fields are dropped (cs2cs -w, default 3).
struct DmsStyle {
  int digits = 3;
  bool fixed_width = false;
};
inline constexpr int kMaxSecondsDigits = 8;

// Appends an angle given in radians as 10d30'15.123"E; `positive`/`negative` are the hemisphere
// letters ('E'/'W' for longitudes, 'N'/'S' for latitudes).
void append_dms(std::string& out, double radians, DmsStyle style, char positive, char negative);

}  // namespace qvnconv
