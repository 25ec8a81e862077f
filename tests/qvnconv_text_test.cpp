// qvnconv's text pieces: angles in and out, numbers, -f formats and input lines.
// qvnconv_dms_cs2cs_test checks the degree/minute/second output against PROJ's cs2cs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "angle_text.hpp"
#include "line_parser.hpp"
#include "number_format.hpp"

namespace {

using qvnconv::DmsStyle;

// Each row pairs a text with the degrees it must give. A trailing e or s counts as a hemisphere,
// so "5e" is 5 and "5s" is -5, yet "1e2" is an exponent and gives 100. A last number without its
// mark takes the next smaller unit: "10d30" is 10 + 30/60 = 10.5. Minutes may be skipped, as in
// "1d30\"".
TEST(ReadAngle, AcceptsDecimalAndDmsForms) {
  const struct {
    const char* text;
    double degrees;
  } cases[] = {
      {"10.5", 10.5},          {"-3", -3},
      {"+45.25", 45.25},       {"111.5W", -111.5},
      {"10d30'15\"E", 10 + 30 / 60.0 + 15 / 3600.0},
      {"52d22.5'N", 52 + 22.5 / 60},
      {"45\xC2\xB0" "15'33.1\"", 45 + 15 / 60.0 + 33.1 / 3600},
      {"10d30", 10.5},         {"10d30'15", 10 + 30 / 60.0 + 15 / 3600.0},
      {"1d30\"", 1 + 30 / 3600.0}, {"10D", 10},
      {"5s", -5},              {"-10d30'", -10.5},
      {"5e", 5},               {"1e2", 100},
      {".5", 0.5},             {"10d30'15\"w", -(10 + 30 / 60.0 + 15 / 3600.0)},
      // A hemisphere letter decides the sign, as cs2cs reads it.
      {"-10W", -10},           {"-10E", 10},
      {"+52S", -52},           {"-52d30'N", 52.5},
  };
  for (const auto& c : cases) {
    const auto angle = qvnconv::read_angle(c.text);
    // Stops here on an empty result, because the next line dereferences it.
    ASSERT_TRUE(angle.has_value()) << c.text;
    EXPECT_NEAR(*angle, c.degrees, 1e-12) << c.text;
  }
}

// The whole text has to be an angle: fields come in falling order and once each, the sign stands
// only in front, and the hemisphere letter ends the text. "inf", "nan" and "0x10" are listed
// because strtod would take them.
TEST(ReadAngle, RefusesAnythingElse) {
  for (const char* text : {"", "-", "d", "abc", "10x", "10d30m", "10'30d", "10d-30'", "10dd", "inf",
                           "nan", "0x10", "10,5", "10d30'15\"E5", "N10", "10NN"})
    EXPECT_FALSE(qvnconv::read_angle(text).has_value()) << text;
}

// Takes degrees so that the cases stay readable; append_dms itself wants radians. The conversion
// can leave an error in the last bits, which the rounding of the seconds has to absorb.
std::string dms(double degrees, DmsStyle style) {
  std::string out;
  qvnconv::append_dms(out, degrees * (M_PI / 180), style, 'E', 'W');
  return out;
}

// 1.99999999 degrees is 1d59'59.999964", whose rounded seconds reach 60 and must carry through the
// minutes to give 2d. Zero minutes are dropped only when no seconds follow: 10.0001 is 10 degrees
// and 0.36", so its 0' stays. With true as the second style field, zero fields and trailing zeros
// are written out.
TEST(AppendDms, DropsZeroFieldsAndCarriesRoundedSeconds) {
  EXPECT_EQ(dms(10.5, {}), "10d30'E");
  EXPECT_EQ(dms(9, {}), "9dE");
  EXPECT_EQ(dms(-0.5, {}), "0d30'W");
  EXPECT_EQ(dms(1.99999999, {}), "2dE");
  // 3.6e-6" rounds away, but the value is large enough to keep its W, unlike the smaller one
  // below.
  EXPECT_EQ(dms(-1e-9, {}), "0dW");
  EXPECT_EQ(dms(-1e-13, {}), "0dE");  // the trace of a zero
  EXPECT_EQ(dms(-1e-13, {8, false}), "0dE");
  EXPECT_EQ(dms(-0.0, {}), "0dE");
  EXPECT_EQ(dms(10.0001, {}), "10d0'0.36\"E");
  EXPECT_EQ(dms(10.0001, {3, true}), "10d00'00.360\"E");
  EXPECT_EQ(dms(-1e15, {8, false}), "1e+15dW");  // too many seconds to count
  // Whole seconds keep their zeros: 10" stays 10" (cs2cs -w0 writes 1").
  EXPECT_EQ(dms(22 + 43 / 60.0 + 10 / 3600.0, {0, false}), "22d43'10\"E");
}

// Text around the conversion is allowed, and "%%%a" is an escaped percent sign followed by one
// conversion.
TEST(NumberFormat, AcceptsOneFloatingConversionOnly) {
  for (const char* format : {"%.9f", "%f", "%12.3e", "%-+ #010.4G", "x=%g m", "%lf", "%%%a", "%.f"})
    EXPECT_TRUE(qvnconv::NumberFormat::from_printf(format).has_value()) << format;
  // A format is applied to exactly one double. %s, %n, %d and %Lf would read an argument of
  // another type, and a * would take an additional int, all undefined behaviour in printf.
  for (const char* format : {"", "abc", "%", "%s", "%n", "%d", "%f%f", "%*f", "%.*f", "%10", "%%", "%Lf"})
    EXPECT_FALSE(qvnconv::NumberFormat::from_printf(format).has_value()) << format;
}

// snprintf is the reference, so rounding must follow the exact binary value. 1234567.125 is a true
// tie at two decimals, while 0.005 and 0.015 only look like ties.
TEST(NumberFormat, WritesWhatPrintfWrites) {
  const double values[] = {0, 0.005, 0.015, -0.004, 1234567.125, 5803812.735, 1e-7, -2.5e300, HUGE_VAL, -HUGE_VAL};
  for (const char* format : {"%.2f", "%.3f", "%.9f", "%.0f", "%12.3e", "%g", "[%+.4f]"}) {
    const auto number_format = qvnconv::NumberFormat::from_printf(format);
    ASSERT_TRUE(number_format.has_value());
    for (double v : values) {
      // The longest text is -2.5e300 under %.9f: a sign, 301 digits, the point and 9 decimals, 312
      // characters in all.
      char expected[512];
      std::snprintf(expected, sizeof expected, format, v);
      std::string out;
      number_format->append(out, v);
      EXPECT_EQ(out, expected) << format << " " << v;
    }
  }
  std::string out;
  qvnconv::NumberFormat::fixed(2).append(out, 5761510.325);
  // The double nearest to 5761510.325 lies slightly above it, hence .33.
  EXPECT_EQ(out, "5761510.33");
}

// A zero, or the trace of one below the limit given, that shows no digit is written
// without a sign; anything that shows a digit, or is larger, as printf writes it.
TEST(NumberFormat, WritesNoNegativeZero) {
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"%.2f", -0.0, "0.00"},           {"%.2f", -1.8e-10, "0.00"}, {"%.12f", -1.8e-10, "-0.000000000180"},
      {"%g", -0.0, "0"},                {"%g", -1.8e-10, "-1.8e-10"}, {"[%+.4f]", -0.0, "[+0.0000]"},
      {"%.2f", -0.004, "-0.00"},  // beyond a trace: as cs2cs writes it too
  };
  for (const auto& c : cases) {
    // The leading x shows that append adds to the string and leaves its contents alone.
    std::string out = "x";
    // With the limit at 1e-9, -1.8e-10 loses its sign under %.2f, which shows no digit of it, but
    // keeps it under %.12f, which does.
    qvnconv::NumberFormat::from_printf(c.format)->with_zero_trace(1e-9).append(out, c.value);
    EXPECT_EQ(out, std::string("x") + c.text) << c.format << " " << c.value;
  }
  std::string out;
  // A true negative zero loses its sign even when no limit has been set.
  qvnconv::NumberFormat::fixed(3).append(out, -0.0);
  EXPECT_EQ(out, "0.000");
}

TEST(ParseLine, ReadsCoordinatesAndKeepsTheRest) {
  using qvnconv::LineKind;
  const qvnconv::LineSyntax geo{true, false}, geo_lat_first{true, true}, plain{false, false};
  const struct {
    const char* line;
    qvnconv::LineSyntax syntax;
    LineKind kind;
    double x, y, z;
    const char* rest;  // what follows the coordinates: a height read is not in it
  } cases[] = {
      {"10 52", geo, LineKind::kPoint, 10, 52, 0, ""},
      {"  10\t52   ", geo, LineKind::kPoint, 10, 52, 0, "   "},
      {"10d30'E 52d30'N 7 tail  x", geo, LineKind::kPoint, 10.5, 52.5, 7, " tail  x"},
      {"10 52 tail", geo, LineKind::kPoint, 10, 52, 0, " tail"},
      {"52N 10E", geo_lat_first, LineKind::kPoint, 10, 52, 0, ""},
      {"500000 5.8e6 -12.5", plain, LineKind::kPoint, 500000, 5.8e6, -12.5, ""},
      {"+1 -2 +3\r", plain, LineKind::kPoint, 1, -2, 3, "\r"},
      {"10d 52", plain, LineKind::kNoCoordinates, 0, 0, 0, ""},
      {"10", geo, LineKind::kNoCoordinates, 0, 0, 0, ""},
      {"foo bar", geo, LineKind::kNoCoordinates, 0, 0, 0, ""},
      {"10 nan", plain, LineKind::kNoCoordinates, 0, 0, 0, ""},
      {"inf 1", plain, LineKind::kNoCoordinates, 0, 0, 0, ""},
      {"0x10 1", plain, LineKind::kNoCoordinates, 0, 0, 0, ""},
      // Radians, as cs2cs reads an r after a lone number.
      {"0.17r -0.9R", geo, LineKind::kPoint, 0.17 * 180 / M_PI, -0.9 * 180 / M_PI, 0, ""},
      {"0.17rW 1", geo, LineKind::kPoint, -0.17 * 180 / M_PI, 1, 0, ""},
      {"10d30'r 52", geo, LineKind::kNoCoordinates, 0, 0, 0, ""},
      // A height is read whole or refused where cs2cs would read a number from its start;
      // a height of positive infinity fails the point, as in cs2cs; other words are text.
      {"10 52 100m tail", geo, LineKind::kBadHeight, 0, 0, 0, ""},
      {"10 52 1,5", geo, LineKind::kBadHeight, 0, 0, 0, ""},
      {"10 52 0x10", geo, LineKind::kBadHeight, 0, 0, 0, ""},
      {"10 52 5e", geo, LineKind::kBadHeight, 0, 0, 0, ""},
      {"10 52 nan", geo, LineKind::kBadHeight, 0, 0, 0, ""},
      {"10 52 -inf", geo, LineKind::kBadHeight, 0, 0, 0, ""},
      {"10 52 .5x", geo, LineKind::kBadHeight, 0, 0, 0, ""},
      {"10 52 inf tail", geo, LineKind::kPoint, NAN, NAN, HUGE_VAL, " tail"},
      {"10 52 +Infinity", geo, LineKind::kPoint, NAN, NAN, HUGE_VAL, ""},
      {"10 52 1e400", geo, LineKind::kPoint, NAN, NAN, HUGE_VAL, ""},
      {"10 52 - x", geo, LineKind::kPoint, 10, 52, 0, " - x"},
      {"10 52 .", geo, LineKind::kPoint, 10, 52, 0, " ."},
      {"", geo, LineKind::kText, 0, 0, 0, ""},
      {" \t ", geo, LineKind::kText, 0, 0, 0, ""},
      {"# 10 52", geo, LineKind::kText, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    const std::string_view line = c.line;
    const auto parsed = qvnconv::parse_line(line, c.syntax);
    ASSERT_EQ(parsed.kind, c.kind) << c.line;
    if (c.kind != LineKind::kPoint) continue;
    EXPECT_EQ(std::isnan(parsed.x), std::isnan(c.x)) << c.line;
    if (!std::isnan(c.x)) EXPECT_NEAR(parsed.x, c.x, 1e-12) << c.line;
    if (!std::isnan(c.y)) EXPECT_NEAR(parsed.y, c.y, 1e-12) << c.line;
    EXPECT_EQ(parsed.z, c.z) << c.line;
    EXPECT_EQ(line.substr(parsed.coordinates_end), c.rest) << c.line;
  }
}

// Plain numbers are read in place, without cutting out their token: each coordinate
// must come out exactly as the token readers read it, the sign of zero included, and a
// token that they refuse must still be refused.
TEST(ParseLine, ReadsEachTokenAsTheTokenReadersDo) {
  std::vector<std::string> tokens = {"0", "-0", "+0", "5.", ".5", "-.5", "+-3", "-+3", "007.50", "0x10",
                                     "1e3", "10.5W", "-10.5s", "10d30", "1234567890.12345",
                                     "1234567890.123456", "0.0000000000000000000000001", "-", "+", ".", "1.2.3"};
  std::mt19937 random(3);
  std::uniform_real_distribution<double> wide(-2e7, 2e7);
  std::uniform_int_distribution<int> decimals(0, 17);
  char buffer[64];
  for (int i = 0; i < 20000; ++i) {
    std::snprintf(buffer, sizeof buffer, i % 2 ? "%.*f" : "%+.*f", decimals(random), wide(random) / (i % 3 ? 1 : 1e5));
    tokens.emplace_back(buffer);
  }
  for (const std::string& token : tokens) {
    const std::string line = token + " " + token + "\t" + token + " rest";
    for (const bool geographic : {true, false}) {
      double expected = 0;
      bool readable;
      if (geographic) {
        const auto angle = qvnconv::read_angle(token);
        readable = angle.has_value();
        if (readable) expected = *angle;
      } else {
        readable = qvnconv::read_number(token, expected);
      }
      // The token as a height as well: one that is no whole number refuses the line.
      const auto parsed = qvnconv::parse_line(line, {geographic, false});
      const bool point = parsed.kind == qvnconv::LineKind::kPoint || parsed.kind == qvnconv::LineKind::kBadHeight;
      ASSERT_EQ(point, readable) << token << " " << geographic;
      if (!readable || parsed.kind != qvnconv::LineKind::kPoint) continue;
      for (const double value : {parsed.x, parsed.y}) {
        ASSERT_EQ(value, expected) << token << " " << geographic;
        ASSERT_EQ(std::signbit(value), std::signbit(expected)) << token << " " << geographic;
      }
      double z = 0;
      if (qvnconv::read_number(token, z)) {
        ASSERT_EQ(parsed.z, z) << token;
        ASSERT_EQ(std::signbit(parsed.z), std::signbit(z)) << token;
        ASSERT_EQ(line.substr(parsed.coordinates_end), " rest") << token;
      }
    }
  }
}

}  // namespace
