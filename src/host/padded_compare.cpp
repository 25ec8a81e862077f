#include "host/padded_compare.hpp"

namespace qvn {

int32_t padded_compare(const char* a, int32_t a_length, const char* b, int32_t b_length) {
  if (a == nullptr) a_length = 0;
  if (b == nullptr) b_length = 0;
  const int32_t common = a_length < b_length ? a_length : b_length;
  for (int32_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x > y ? i + 1 : -(i + 1);
  }
  // The rest of the longer text compares against blanks; the sign says which text is
  // greater, so it flips when the second text is the longer one.
  const bool first_longer = a_length > b_length;
  const char* rest = first_longer ? a : b;
  const int32_t length = first_longer ? a_length : b_length;
  for (int32_t j = common; j < length; ++j) {
    const auto c = static_cast<unsigned char>(rest[j]);
    if (c == ' ') continue;
    const bool above_blank = c > ' ';
    return above_blank == first_longer ? j + 1 : -(j + 1);
  }
  return 0;
}

}  // namespace qvn
