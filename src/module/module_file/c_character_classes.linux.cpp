// The character classes of the C locale for the C library's inline class tests
// (isdigit, isspace, ... of glibc's <ctype.h>), which read the table that
// __ctype_b_loc gives: glibc's follows the thread's locale, where a single-byte
// locale such as tr_TR.ISO-8859-9 classes bytes above 127 as letters. The module
// defines the function for the code it carries, PROJ's readers of definitions and
// angles among them, and gives the C locale's table, made from <ctype.h>'s own bits.
#include <ctype.h>

#include <array>

namespace {

constexpr unsigned short c_classes(int c) {
  const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
  const bool xdigit = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  const bool space = c == ' ' || (c >= '\t' && c <= '\r'), blank = c == ' ' || c == '\t';
  const bool control = (c >= 0 && c < 32) || c == 127, print = c >= 32 && c < 127;
  const bool alpha = upper || lower, graph = print && c != ' ', punct = graph && !alpha && !digit;
  unsigned bits = 0;
  if (upper) bits |= _ISupper;
  if (lower) bits |= _ISlower;
  if (alpha) bits |= _ISalpha;
  if (digit) bits |= _ISdigit;
  if (xdigit) bits |= _ISxdigit;
  if (space) bits |= _ISspace;
  if (print) bits |= _ISprint;
  if (graph) bits |= _ISgraph;
  if (blank) bits |= _ISblank;
  if (control) bits |= _IScntrl;
  if (punct) bits |= _ISpunct;
  if (alpha || digit) bits |= _ISalnum;
  return static_cast<unsigned short>(bits);
}

// Indexed from -128 (a signed char) to 255, as glibc's table is.
constexpr std::array<unsigned short, 384> kCClasses = [] {
  std::array<unsigned short, 384> table{};
  for (int c = -128; c < 256; ++c) table[c + 128] = c >= 0 && c < 128 ? c_classes(c) : 0;
  return table;
}();

const unsigned short* const kCClassesAtZero = kCClasses.data() + 128;

}  // namespace

extern "C" const unsigned short** __ctype_b_loc() noexcept {
  return const_cast<const unsigned short**>(&kCClassesAtZero);
}
