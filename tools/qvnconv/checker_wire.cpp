/*
 * Turns the two sides of a conversion into argument words and a verdict into zero-ended texts, and
 * back. Each decoder mirrors its encoder: sides_from_arguments picks words by the position
 * side_arguments gave them, and decode_verdict walks the texts encode_verdict laid out. Both
 * decoders return nothing, not a partial result, when their input does not fit.
 */
#include "checker_wire.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace qvnconv {
namespace {

constexpr size_t kSideWords = 6;

// A length unit goes as its bits, in hexadecimal: exact, and read the same in any locale.
std::string bits_text(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // 64 bits take at most 16 hexadecimal digits, so to_chars has room enough; 1.0 gives
  // 3ff0000000000000.
  char text[17];
  const auto end = std::to_chars(text, text + sizeof text, bits, 16).ptr;
  return std::string(text, end);
}

std::optional<double> bits_value(const std::string& text) {
  uint64_t bits = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
  // The whole word must be digits: a 0x prefix, a trailing character or a value beyond 64 bits
  // gives nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::optional<bool> flag_value(const std::string& text) {
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> side_arguments(const CheckedSide& side) {
  return {side.crs, side.module_definition, side.angles ? "1" : "0", side.geocentric ? "1" : "0",
          bits_text(side.to_meter), side.latitude_first ? "1" : "0"};
}

std::optional<std::pair<CheckedSide, CheckedSide>> sides_from_arguments(const std::vector<std::string>& words) {
  if (words.size() != 2 * kSideWords) return std::nullopt;
  CheckedSide sides[2];
  // The second side starts at word 6, so its flags are words 8, 9 and 11 and its unit word 10.
  for (size_t s = 0; s < 2; ++s) {
    const std::string* word = words.data() + s * kSideWords;
    const auto angles = flag_value(word[2]), geocentric = flag_value(word[3]), latitude_first = flag_value(word[5]);
    const auto to_meter = bits_value(word[4]);
    if (!angles || !geocentric || !latitude_first || !to_meter) return std::nullopt;
    sides[s] = {word[0], word[1], *angles, *geocentric, *to_meter, *latitude_first};
  }
  return std::make_pair(std::move(sides[0]), std::move(sides[1]));
}

std::string encode_verdict(const CheckVerdict& verdict) {
  std::string text(verdict.differs ? "differs" : "agrees");
  text += '\0';
  // A line must not be empty or hold a zero byte, or decode_verdict would see a text end too
  // early.
  for (const std::string& line : verdict.lines) text.append(line).push_back('\0');
  text += '\0';
  return text;
}

std::optional<CheckVerdict> decode_verdict(std::string_view text) {
  std::vector<std::string_view> fields;
  while (!text.empty()) {
    const size_t end = text.find('\0');
    if (end == std::string_view::npos) return std::nullopt;  // a text cut short
    fields.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // A cut can fall between texts: "differs" and one line, both ended, still lack the empty text
  // and are refused.
  if (fields.size() < 2 || !fields.back().empty() || (fields[0] != "differs" && fields[0] != "agrees"))
    return std::nullopt;
  CheckVerdict verdict;
  verdict.differs = fields[0] == "differs";
  for (size_t i = 1; i + 1 < fields.size(); ++i) {
    if (fields[i].empty()) return std::nullopt;  // the end came before the last text
    verdict.lines.emplace_back(fields[i]);
  }
  return verdict;
}

}  // namespace qvnconv
