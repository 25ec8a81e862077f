// The C library's locale-dependent text functions, as the module defines them for
// the code it carries (PROJ, SQLite, the C++ runtime): the link binds those calls
// here, so they read and compare text as in the C locale whatever locale the host set
// for its process or its thread. PROJ reads every number of a definition with strtod,
// after putting the decimal mark of localeconv in place of a point; a host in a
// comma-decimal locale would otherwise leave the reading to the host's locale. Linked
// into the module file only, which exports none of them.
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstddef>

namespace {

bool is_c_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_c_upper(int c) { return c >= 'A' && c <= 'Z'; }
bool is_c_lower(int c) { return c >= 'a' && c <= 'z'; }
bool is_c_digit(int c) { return c >= '0' && c <= '9'; }
int c_lower(int c) { return is_c_upper(c) ? c - 'A' + 'a' : c; }
int c_upper(int c) { return is_c_lower(c) ? c - 'a' + 'A' : c; }
bool is_c_hex_digit(int c) { return is_c_digit(c) || (c_lower(c) >= 'a' && c_lower(c) <= 'f'); }

// A decimal number's order of magnitude, as far as it decides between an overflow
// and an underflow: the count of digits before the point after leading zeros (or
// minus the zeros after the point), plus the exponent. The text is one that
// from_chars took whole.
long decimal_order(const char* first, const char* last) {
  long order = 0;
  bool leading = true, after_point = false;
  const char* p = first;
  for (; p < last && (is_c_digit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      after_point = true;
    } else if (leading && *p == '0') {
      if (after_point) --order;
    } else {
      leading = false;
      if (!after_point) ++order;
    }
  }
  if (leading) return 0;  // all zeros: no magnitude (never out of range)
  if (p < last && c_lower(*p) == 'e') {
    ++p;
    const bool minus = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long exponent = 0;
    for (; p < last && is_c_digit(*p); ++p)
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    order += minus ? -exponent : exponent;
  }
  return order;
}

}  // namespace

extern "C" {

// strtod of the C locale: white space, a sign, then a decimal number with a point, a
// hexadecimal one after "0x", an infinity or a NaN; ERANGE with a zero or an infinity
// of the sign for a number beyond the doubles, as the C standard has it.
double strtod(const char* text, char** end) {
  const char* p = text;
  while (is_c_space(static_cast<unsigned char>(*p))) ++p;
  const bool minus = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const char* last = p;
  while (*last != '\0') ++last;
  double value = 0.0;
  std::from_chars_result read{p, std::errc::invalid_argument};
  const bool hex = p[0] == '0' && c_lower(p[1]) == 'x' && (is_c_hex_digit(p[2]) || (p[2] == '.' && is_c_hex_digit(p[3])));
  if (hex) {
    read = std::from_chars(p + 2, last, value, std::chars_format::hex);
  } else if (*p != '+' && *p != '-') {
    read = std::from_chars(p, last, value, std::chars_format::general);
  }
  if (read.ec == std::errc::invalid_argument) {
    if (end != nullptr) *end = const_cast<char*>(text);
    return 0.0;
  }
  if (read.ec == std::errc::result_out_of_range) {
    errno = ERANGE;
    // A hexadecimal number of this reading overflows only with a large exponent.
    const bool overflow = hex ? [&] {
      const char* q = p;
      while (q < read.ptr && c_lower(*q) != 'p') ++q;
      return q + 1 < read.ptr && q[1] != '-';
    }() : decimal_order(p, read.ptr) > 0;
    value = overflow ? HUGE_VAL : 0.0;
  }
  if (end != nullptr) *end = const_cast<char*>(read.ptr);
  return minus ? -value : value;
}

// The C locale's conventions: a point and nothing else.
struct lconv* localeconv() {
  static char point[] = ".";
  static char empty[] = "";
  static struct lconv c_conventions = [] {
    struct lconv c{};
    c.decimal_point = point;
    c.thousands_sep = c.grouping = c.int_curr_symbol = c.currency_symbol = c.mon_decimal_point =
        c.mon_thousands_sep = c.mon_grouping = c.positive_sign = c.negative_sign = empty;
    c.int_frac_digits = c.frac_digits = c.p_cs_precedes = c.p_sep_by_space = c.n_cs_precedes =
        c.n_sep_by_space = c.p_sign_posn = c.n_sign_posn = CHAR_MAX;
    return c;
  }();
  return &c_conventions;
}

int isspace(int c) { return is_c_space(c); }
int isalpha(int c) { return is_c_upper(c) || is_c_lower(c); }
int tolower(int c) { return c_lower(c); }
int toupper(int c) { return c_upper(c); }

int strncasecmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int ca = c_lower(static_cast<unsigned char>(a[i])), cb = c_lower(static_cast<unsigned char>(b[i]));
    if (ca != cb || ca == '\0') return ca - cb;
  }
  return 0;
}

int strcasecmp(const char* a, const char* b) {
  return strncasecmp(a, b, static_cast<size_t>(-1));
}

// The module reads no environment: PROJ's variables (its data folders, PROJ_DEBUG,
// PROJ_NETWORK, its auxiliary databases), SQLite's temporary folder and HOME or XDG_*
// are all absent to the code the module carries.
char* getenv(const char*) { return nullptr; }

}  // extern "C"
