// qvnconv's quick decimal paths must give exactly what from_chars reads and what
// printf writes, ties and edge values included.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "decimal.hpp"

namespace {

TEST(Decimal, ReadsWhatFromCharsReads) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> wide(-2e7, 2e7);
  std::uniform_int_distribution<int> decimals(0, 17);
  // 9007199254740993 is 2^53 + 1, which no double holds: it lies halfway between two doubles and
  // must round to the even one, 9007199254740992.
  std::vector<std::string> texts = {"0", "-0", ".5", "5.", "-.25", "007.50", "1e3", "-2.5E-3",
                                    "123456789012345", "1234567890123456", "0.0000000000000000000000001",
                                    "9007199254740993", "0.1", "-1.7976931348623157e308"};
  // The longest text is a sign, 8 integer digits, the point and 17 decimals, 27 characters, so
  // nothing is cut.
  char buffer[64];
  for (int i = 0; i < 200000; ++i) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals(random), wide(random));
    texts.emplace_back(buffer);
  }
  for (const std::string& text : texts) {
    double expected = 0, actual = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_TRUE(qvnconv::read_decimal(text, actual)) << text;
    // -0.0 == 0.0 holds, so the equality check below would miss a lost sign on "-0".
    ASSERT_EQ(std::signbit(actual), std::signbit(expected)) << text;
    ASSERT_EQ(actual, expected) << text;
  }
  double unused;
  // from_chars would read a prefix of some of these, such as 1.2 from "1.2.3"; read_decimal must
  // take the whole text or return false.
  for (const char* text : {"", "-", ".", "-.", "1.2.3", "12a", "1e", "--1", "1 "})
    EXPECT_FALSE(qvnconv::read_decimal(text, unused)) << text;
}

TEST(Decimal, WritesWhatPrintfWrites) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> wide(-2e7, 2e7);
  std::uniform_int_distribution<int> cents(-200000000, 200000000);
  // 0.125 is an exact binary tie at two digits, while 0.015 is stored slightly below its decimal
  // value and so prints as 0.01; -0.004 keeps its sign as -0.00.
  std::vector<double> values = {0.0, -0.0, 0.005, 0.015, 0.025, 0.125, -0.004, 2.5, 0.5, 1.5,
                                4294967295.0, 42949672.955, 1e300, -1e-300, HUGE_VAL, -HUGE_VAL,
                                5761510.325, 1234567.125};
  for (int i = 0; i < 200000; ++i) {
    values.push_back(wide(random));
    values.push_back(cents(random) / 100.0 + 0.005);  // ties at the second digit, as written
  }
  // 1e300 with 12 decimals needs 314 characters and the terminator.
  char expected[512];
  for (int digits : {0, 2, 3, 6, 9, 12}) {
    for (double v : values) {
      std::snprintf(expected, sizeof expected, "%.*f", digits, v);
      std::string actual;
      qvnconv::append_fixed(actual, v, digits);
      ASSERT_EQ(actual, expected) << digits << " " << v;
    }
  }
}

}  // namespace
