/*
 * Cuts a definition in one pass, with starts pointing into the caller's copy, which must outlive
 * them.
 */
#include "definitions/definition_split.hpp"

namespace qvn {
namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

int32_t split_definition(char* copy, char* starts[kMaxEntries]) {
  int32_t count = 0;
  for (int32_t i = 0; copy[i] != '\0'; ++i) {
    if (is_separator(copy[i])) {
      // The next "+" is tested against this zero: "+a=1 +b=2" gives starts 1 and 6, while "+x=1+2"
      // stays one entry.
      copy[i] = '\0';
    } else if (copy[i] == '+' && (i == 0 || copy[i - 1] == '\0')) {
      if (count == kMaxEntries) return -1;
      starts[count++] = copy + i + 1;
    }
  }
  return count;
}

}  // namespace qvn
