#include "definitions/numbers.hpp"

#include <cmath>
#include <cstring>

#include "host/bridge.hpp"
#include "host/char_tables.hpp"
#include "host/error_codes.hpp"
#include "qvncart_host.hpp"
#include "host/host_state.hpp"

namespace qvn {
namespace {

// Radians per degree, minute and second: the unit number of an angle component
// indexes this row.
constexpr double kUnitFactor[3] = {0.0174532925199433, 0.0002908882086657216, kArcSecond};
// Unit characters, in unit order.
constexpr char kUnitMarks[] = "D\"'d";
constexpr int32_t kUnitOfMark[4] = {0, 2, 1, 0};

// The first four make an angle positive, the last four negative.
constexpr char kHemispheres[] = "NnEeSsWw";

constexpr int32_t kAngleArea = 63;  // characters an angle may have

int32_t text_length(const char* text) {
  return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text));
}

// The host reads at most up to the first comma, so a list of values is read one by one.
int32_t count_before_comma(const char* text) {
  const int32_t length = text_length(text);
  const int32_t comma = char_search(text, length, ',');
  return comma < 0 ? length : comma;
}

// Fills the request and asks the host; *result holds the value afterwards.
int32_t ask_host(const char* text, NumberRequest* request, double* result) {
  std::memset(request, 0, sizeof *request);
  *result = 0.0;
  const int32_t count = count_before_comma(text);
  request->count = count;
  request->text = text;
  request->count_copy = count;
  request->result = result;
  request->number_format = host_context()->number_format->number_format;
  return bridge::number_reader(request);
}

// Index of the unit character c, or -1.
int32_t unit_of(char c) {
  const int32_t mark = char_search(kUnitMarks, 4, c);
  return mark < 0 ? -1 : kUnitOfMark[mark];
}

// First unit character at or after p, or null.
char* first_unit_mark(char* p) {
  for (; *p != '\0'; ++p)
    if (unit_of(*p) >= 0) return p;
  return nullptr;
}

}  // namespace

bool is_missing(double v) { return std::isnan(v); }

double read_number(const char* text) { return read_number_end(text, nullptr); }

double read_number_end(const char* text, const char** end) {
  NumberRequest request;
  double result;
  const int32_t status = ask_host(text, &request, &result);
  if (end != nullptr) *end = status == 0 ? text + request.count : text;
  return result;
}

Angle read_angle(const char* text, const char** end) {
  if (end != nullptr) *end = text;
  if (text == nullptr) return {0.0, kOk};

  const char* start = text;
  while (*start != '\0' && (char_class(*start) & kClassSpace) != 0) ++start;

  char area[kAngleArea + 1];
  int32_t copied = 0;
  while (copied < kAngleArea && start[copied] != '\0' &&
         (char_class(start[copied]) & kClassPrintable) != 0) {
    area[copied] = start[copied];
    ++copied;
  }
  area[copied] = '\0';

  char* p = area;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';

  double value = 0.0;
  int32_t next_unit = 0;
  while (next_unit < 3) {
    if ((char_class(*p) & kClassDigit) == 0 && *p != '.') break;

    // The host must not see the unit character: hide it while the number is read.
    char* mark = first_unit_mark(p);
    const char hidden = mark != nullptr ? *mark : '\0';
    if (mark != nullptr) *mark = '\0';
    const char* number_end;
    const double number = read_number_end(p, &number_end);
    if (mark != nullptr) *mark = hidden;
    p = area + (number_end - area);

    if (is_missing(number)) return {number, kBadNumber};
    const int32_t unit = unit_of(*p);
    if (unit >= 0) {
      if (unit < next_unit) return {kMissingValue, kMalformedAngle};
      value += number * kUnitFactor[unit];
      ++p;
      next_unit = unit + 1;
    } else if (*p == 'r' || *p == 'R') {
      if (next_unit != 0) return {kMissingValue, kMalformedAngle};
      value = number;
      ++p;
      break;
    } else {
      // A bare number counts in the next unit: degrees, then minutes, then seconds.
      value += number * kUnitFactor[next_unit];
      break;
    }
  }

  if (*p != '\0') {
    const char* letter = find_char(kHemispheres, *p);
    if (letter != nullptr) {
      negative = letter - kHemispheres >= 4;
      ++p;
    }
  }
  if (negative) value = -value;
  if (end != nullptr) *end = start + (p - area);
  return {value, kOk};
}

int32_t read_integer(const char* text, int32_t count, bool signs_allowed, int32_t* examined,
                     int32_t* value) {
  if (count < 0) count = text_length(text);
  int32_t magnitude = 0;
  bool negative = false;
  int32_t status = kIntNothing;
  int32_t position = 0;
  while (position < count) {
    const char c = text[position];
    if (status == kIntNothing && (c == '-' || c == '+')) {
      if (!signs_allowed) {
        // Finished at the sign itself.
        status = kIntSignOnly;
        break;
      }
      negative = c == '-';
      status = kIntSignOnly;
      ++position;
      continue;
    }
    if ((status == kIntNothing || status == kIntSignOnly) && c == ' ') {
      ++position;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (status != kIntOverflow) {
      const int32_t digit = c - '0';
      if (magnitude > (2147483647 - digit) / 10) {
        magnitude = 0;
        status = kIntOverflow;
      } else {
        magnitude = magnitude * 10 + digit;
        status = kIntDigits;
      }
    }
    ++position;
  }
  if (examined != nullptr) *examined = position;
  if (value != nullptr) *value = negative ? -magnitude : magnitude;
  return status;
}

int32_t char_search(const char* text, int32_t count, char c) {
  if (text == nullptr) return -1;
  for (int32_t i = 0; i < count; ++i)
    if (text[i] == c) return i;
  return -1;
}

const char* find_char(const char* text, char c) {
  const int32_t position = char_search(text, text_length(text), c);
  return position < 0 ? nullptr : text + position;
}

}  // namespace qvn
