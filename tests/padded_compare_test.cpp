// Comparison of counted texts, the shorter filled out with blanks.
#include <gtest/gtest.h>

#include "host/padded_compare.hpp"

namespace {

TEST(PaddedCompare, TableOfCases) {
  struct Case {
    const char* a;
    // The count bounds each text, not a terminator: "abcdef" and "abcxyz" with counts of 3 are
    // equal, and a null text comes only with count 0.
    int32_t a_length;
    const char* b;
    int32_t b_length;
    // Zero for equal texts, else the one-based position of the first differing byte, negative when
    // a sorts lower. A tab ranks below the filling blank, so "ab\t" against "ab" gives -3.
    int32_t result;
  } cases[] = {
      {"abc", 3, "abc  ", 5, 0},   {"abc  ", 5, "abc", 3, 0},  {"abc", 3, "abd", 3, -3},
      {"abd", 3, "abc", 3, 3},     {"ab", 2, "abc", 3, -3},    {"abc", 3, "ab", 2, 3},
      {"ab\t", 3, "ab", 2, -3},    {"ab", 2, "ab\t", 3, 3},    {nullptr, 0, "   ", 3, 0},
      {nullptr, 0, "a", 1, -1},    {"a", 1, nullptr, 0, 1},    {nullptr, 0, nullptr, 0, 0},
      {" abc", 4, "abc", 3, -1},   {"Abc", 3, "abc", 3, -1},   {"ab\0", 3, "ab", 2, -3},
      {"a\xE9", 2, "ab", 2, 2},    {"ab  x", 5, "ab", 2, 5},   {"abcdef", 3, "abcxyz", 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qvn::padded_compare(c.a, c.a_length, c.b, c.b_length), c.result)
        << (c.a ? c.a : "(null)") << "(" << c.a_length << ") vs " << (c.b ? c.b : "(null)") << "("
        << c.b_length << ")";
}

}  // namespace
