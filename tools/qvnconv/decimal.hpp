// Decimal numbers in and out, exactly as std::from_chars reads them and printf
// "%.<n>f" writes them, with quick paths for the plain forms that fill coordinate
// files (the quick paths give the same result; they only skip work).
#pragma once

#include <string>
#include <string_view>

namespace qvnconv {

// The whole text as a number in from_chars's general form ("-12.5", "1e3", ".5");
// false when any of the text is left over. Callers screen out inf, nan and hex.
bool read_decimal(std::string_view text, double& value);

// The plain number at the start of the text: digits with an optional fraction ("12",
// "12.5", ".5", "12."), no sign, no exponent, at most 15 significant digits. Returns the
// characters it took, or 0 (value untouched) when it is not such a number; the caller
// then reads it with read_decimal.
size_t read_plain_prefix(std::string_view text, double& value);

// Appends the number as printf "%.<digits>f" writes it.
void append_fixed(std::string& out, double value, int digits);

}  // namespace qvnconv
