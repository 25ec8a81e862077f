#include "value_reading.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace qvnconv {
namespace {

// The keys that the module reads as angles and as integers: the create service's and
// its ellipsoid step's, then those of the projections (a test holds these to the
// module's registry). Every other value is a number, which the host reads, or a word.
constexpr struct {
  std::string_view key;
  ValueKind kind;
} kKeyKinds[] = {
    {"lon_0", ValueKind::kAngle},    {"lat_0", ValueKind::kAngle},    {"lon_wrap", ValueKind::kAngle},
    {"R_lat_a", ValueKind::kAngle},  {"R_lat_g", ValueKind::kAngle},  {"lat_1", ValueKind::kAngle},
    {"lat_2", ValueKind::kAngle},    {"lat_3", ValueKind::kAngle},    {"lon_1", ValueKind::kAngle},
    {"lon_2", ValueKind::kAngle},    {"lon_3", ValueKind::kAngle},    {"lat_ts", ValueKind::kAngle},
    {"lat_b", ValueKind::kAngle},    {"azi", ValueKind::kAngle},      {"tilt", ValueKind::kAngle},
    {"alpha", ValueKind::kAngle},    {"gamma", ValueKind::kAngle},    {"lonc", ValueKind::kAngle},
    {"theta", ValueKind::kAngle},    {"o_alpha", ValueKind::kAngle},  {"o_lon_c", ValueKind::kAngle},
    {"o_lat_c", ValueKind::kAngle},  {"o_lat_p", ValueKind::kAngle},  {"o_lon_p", ValueKind::kAngle},
    {"o_lon_1", ValueKind::kAngle},  {"o_lat_1", ValueKind::kAngle},  {"o_lon_2", ValueKind::kAngle},
    {"o_lat_2", ValueKind::kAngle},  {"zone", ValueKind::kInteger},   {"lsat", ValueKind::kInteger},
    {"path", ValueKind::kInteger},
};

std::string number_text(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// What a reading of `value` gave: the characters read whole or not, and how to say it.
struct Reading {
  bool whole;
  std::string said;
};

// The module's angle reader (degrees, minutes, seconds, radians, a hemisphere letter),
// walked on a copy of the value as the module walks its own: the characters it takes
// and the angle, in degrees, that they give. A number the host cannot read, or units
// out of order, make no angle at all.
Reading read_angle(std::string_view value) {
  constexpr size_t kArea = 63;  // the module's angle copy holds this many characters
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  const auto printable = [](char c) { return c > ' ' && c < 0x7F; };
  size_t start = 0;
  while (start < value.size() && space(value[start])) ++start;
  size_t copied = 0;
  while (copied < kArea && start + copied < value.size() && printable(value[start + copied])) ++copied;
  const std::string_view area = value.substr(start, copied);

  constexpr std::string_view kMarks = "Dd'\"";
  constexpr int kUnitOfMark[] = {0, 0, 1, 2};
  constexpr double kPerUnit[] = {1, 60, 3600};
  const auto unit_at = [&](size_t p) {
    const size_t mark = p < area.size() ? kMarks.find(area[p]) : std::string_view::npos;
    return mark == std::string_view::npos ? -1 : kUnitOfMark[mark];
  };
  // The module refuses such a value of its own keys; a projection's is left out.
  const Reading no_angle{false, "is no angle that qvncart can read (it is left out)"};

  size_t p = 0;
  bool negative = false;
  if (p < area.size() && (area[p] == '-' || area[p] == '+')) negative = area[p++] == '-';
  double degrees = 0;
  for (int next_unit = 0; next_unit < 3;) {
    if (p >= area.size() || !((area[p] >= '0' && area[p] <= '9') || area[p] == '.')) break;
    // The host sees the number up to the next unit mark or comma.
    const size_t limit = std::min(area.find_first_of(kMarks, p), area.find(',', p));
    double number = 0;
    const int32_t count = static_cast<int32_t>(std::min(limit, area.size()) - p);
    const int32_t used = qvnhost::read_number(area.data() + p, count, &number);
    if (used == 0) return no_angle;
    p += static_cast<size_t>(used);
    if (const int unit = unit_at(p); unit >= 0) {
      if (unit < next_unit) return no_angle;
      degrees += number / kPerUnit[unit];
      ++p;
      next_unit = unit + 1;
    } else if (p < area.size() && (area[p] == 'r' || area[p] == 'R')) {
      if (next_unit != 0) return no_angle;
      degrees = number * (180 / M_PI);
      ++p;
      break;
    } else {
      degrees += number / kPerUnit[next_unit];  // a bare number counts in the next unit
      break;
    }
  }
  if (p < area.size() && std::string_view("NnEeSsWw").find(area[p]) != std::string_view::npos)
    negative = std::string_view("SsWw").find(area[p++]) != std::string_view::npos;
  const double angle_degrees = negative ? -degrees : degrees;
  const std::string angle = number_text(angle_degrees) + (angle_degrees == 1 ? " degree" : " degrees");
  const size_t taken = start + p;
  if (taken == value.size() && !value.empty()) return {true, ""};
  if (taken == 0) return {false, "is read as nothing, so as " + angle};
  return {false, "is read only as " + quoted(value.substr(0, taken)) + ", " + angle};
}

// The module's integer reader with signs allowed: blanks and one sign, then digits; a
// magnitude beyond 2147483647 gives 0.
Reading read_integer(std::string_view value) {
  size_t p = 0;
  while (p < value.size() && value[p] == ' ') ++p;
  bool negative = false;
  if (p < value.size() && (value[p] == '-' || value[p] == '+')) negative = value[p++] == '-';
  while (p < value.size() && value[p] == ' ') ++p;
  const size_t digits_start = p;
  int64_t magnitude = 0;
  bool overflow = false;
  for (; p < value.size() && value[p] >= '0' && value[p] <= '9'; ++p) {
    magnitude = overflow ? 0 : magnitude * 10 + (value[p] - '0');
    overflow = overflow || magnitude > 2147483647;
  }
  if (overflow) return {false, "is beyond 2147483647, so read as 0"};
  const std::string number = std::to_string(negative ? -magnitude : magnitude);
  if (p == value.size() && p > digits_start) return {true, ""};
  if (p == digits_start) return {false, "is read as nothing, so as 0"};
  return {false, "is read only as " + quoted(value.substr(0, p)) + ", " + number};
}

// A piece of a value that the host read: where it starts in the value and how many
// characters it took (0: no number).
struct Piece {
  size_t offset, used;
};

// A value read as a number, or as a to_meter quotient ("1/3"): whole when its pieces
// follow each other with one separator between them, each a number, up to its end.
// A number that a projection's own key cannot read is left out of the projection
// (the other keys' faults refuse the definition before this is asked).
Reading read_numbers(std::string_view value, const std::vector<Piece>& pieces) {
  size_t end = 0;
  for (size_t i = 0; i < pieces.size() && pieces[i].used != 0 && pieces[i].offset == (i == 0 ? 0 : end + 1); ++i)
    end = pieces[i].offset + pieces[i].used;
  if (end == value.size() && !value.empty()) return {true, ""};
  if (end == 0) return {false, "is no number that qvncart can read (it is left out)"};
  return {false, "is read only as " + quoted(value.substr(0, end))};
}

// A towgs84 list, value by value as the module reads it (up to seven, each up to its
// comma, a missing one as 0), and how many values it holds.
Reading read_towgs84(std::string_view value, const std::vector<Piece>& pieces) {
  std::vector<std::string_view> fields;
  for (size_t at = 0; !value.empty();) {
    const size_t comma = value.find(',', at);
    fields.push_back(value.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  std::vector<std::string> faults;
  if (fields.size() != 3 && fields.size() != 7)
    faults.push_back("it holds " + std::to_string(fields.size()) + (fields.size() == 1 ? " value" : " values") +
                     ", not 3 or 7");
  double taken[7] = {};
  for (size_t i = 0; i < std::min<size_t>(fields.size(), 7); ++i) {
    const std::string_view field = fields[i];
    const auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) {
      return p.offset == static_cast<size_t>(field.data() - value.data());
    });
    // An empty last field is never handed to the host: it stays 0.
    if (piece == pieces.end() && field.empty()) continue;
    const size_t used = piece == pieces.end() ? 0 : piece->used;
    if (used == 0 || qvnhost::read_number(field.data(), static_cast<int32_t>(used), &taken[i]) == 0) {
      taken[i] = NAN;
      faults.push_back(quoted(field) + " is no number");
    } else if (used != field.size()) {
      faults.push_back(quoted(field) + " is read only as " + quoted(field.substr(0, used)));
    }
  }
  if (faults.empty()) return {true, ""};
  // Three values when the rotations and the scale are all 0, as the module then shifts.
  const bool shift_only = std::all_of(taken + 3, taken + 7, [](double p) { return p == 0; });
  std::string said = "is taken as ";
  for (size_t i = 0; i < (shift_only ? 3 : 7); ++i)
    said += (i == 0 ? "" : ",") + (std::isnan(taken[i]) ? std::string("NaN") : number_text(taken[i]));
  for (size_t i = 0; i < faults.size(); ++i) said += (i == 0 ? " (" : "; ") + faults[i];
  return {false, said + ")"};
}

// The pieces of each value that the host read, by the address of the text it was given.
std::vector<Piece> pieces_of(std::string_view value, const std::vector<qvnhost::Call>& requests) {
  const auto start = reinterpret_cast<uintptr_t>(value.data());
  std::vector<Piece> pieces;
  for (const qvnhost::Call& call : requests) {
    if (call.args.size() < 4) continue;
    const auto text = static_cast<uintptr_t>(call.args[2]);
    if (text < start || text > start + value.size()) continue;
    pieces.push_back({text - start, static_cast<size_t>(call.args[3])});
  }
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
  pieces.erase(std::unique(pieces.begin(), pieces.end(),
                           [](const Piece& a, const Piece& b) { return a.offset == b.offset; }),
               pieces.end());
  return pieces;
}

}  // namespace

ValueKind value_kind(std::string_view key) {
  for (const auto& row : kKeyKinds)
    if (row.key == key) return row.kind;
  return ValueKind::kOther;
}

std::vector<std::string_view> keys_read_as_angles_or_integers() {
  std::vector<std::string_view> keys;
  for (const auto& row : kKeyKinds) keys.push_back(row.key);
  return keys;
}

std::vector<PartReading> values_not_read_whole(const qvn::CoordSystem& system,
                                               const std::vector<qvnhost::Call>& number_requests) {
  std::vector<PartReading> out;
  for (const qvn::ParamEntry* entry = system.params; entry != nullptr; entry = entry->next) {
    const char* equals = std::strchr(entry->text, '=');
    if ((entry->used & 1) == 0 || equals == nullptr) continue;
    const std::string_view key(entry->text, static_cast<size_t>(equals - entry->text));
    const std::string_view value(equals + 1);
    Reading reading{true, ""};
    switch (value_kind(key)) {
      case ValueKind::kAngle: reading = read_angle(value); break;
      case ValueKind::kInteger: reading = read_integer(value); break;
      case ValueKind::kOther: {
        const std::vector<Piece> pieces = pieces_of(value, number_requests);
        if (key == "towgs84") reading = read_towgs84(value, pieces);
        else if (!pieces.empty()) reading = read_numbers(value, pieces);
        break;
      }
    }
    if (!reading.whole) out.push_back({entry, reading.said});
  }
  return out;
}

}  // namespace qvnconv
