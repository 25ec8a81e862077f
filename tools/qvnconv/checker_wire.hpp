// How qvnconv tells its checker's process (shadow_channel.linux.cpp) the two sides of
// the conversion, in its arguments, and how the process gives back its verdict: each
// text ended by a zero byte, first "differs" or "agrees", then the lines, then an empty
// text. A verdict without that end was cut short: the process ended before it was done.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shadow_checker.hpp"

namespace qvnconv {

// The argument that makes qvnconv the checker's process, followed by both sides' words.
inline constexpr std::string_view kCheckerArgument = "--checker-process";

std::vector<std::string> side_arguments(const CheckedSide& side);
// Source and destination from the words of both, or nothing when they are not two sides.
std::optional<std::pair<CheckedSide, CheckedSide>> sides_from_arguments(const std::vector<std::string>& words);

std::string encode_verdict(const CheckVerdict& verdict);
std::optional<CheckVerdict> decode_verdict(std::string_view text);

}  // namespace qvnconv
