// Numbered keys: a projection key holding "%d" stands for the keys numbered 1 to
// kNumberedKeys, which the host's format routine forms one by one.
#pragma once

#include <cstdint>
#include <string_view>

namespace qvn {

inline constexpr int32_t kNumberedKeys = 3;
// The area the host's format routine writes a key into, its zero byte included.
inline constexpr int32_t kFormatArea = 10;

// The control points' latitudes and longitudes of the one projection with numbered keys.
inline constexpr const char* kControlPointLatitudes = "rlat_%d";
inline constexpr const char* kControlPointLongitudes = "rlon_%d";

constexpr bool is_numbered(const char* key) { return std::string_view(key).find("%d") != std::string_view::npos; }

// The key `pattern` numbered n, as the host's format routine writes it, cut to the area.
void form_numbered_key(const char* pattern, int32_t n, char (&formed)[kFormatArea]);

}  // namespace qvn
