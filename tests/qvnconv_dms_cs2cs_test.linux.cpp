// qvnconv's degree/minute/second output against that of PROJ's own cs2cs, which the
// test runs (a Linux program).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "angle_text.hpp"

namespace {

using qvnconv::DmsStyle;

// Runs cs2cs as an identity between two WGS84 geographic systems: what it writes is
// its degree/minute/second notation of the input.
std::vector<std::string> cs2cs_dms(const std::vector<double>& degrees, const std::string& option) {
  const std::string input = testing::TempDir() + "qvnconv_dms_" + std::to_string(getpid()) + ".txt";
  {
    std::ofstream in(input);
    in.precision(17);
    for (double d : degrees) in << d << ' ' << d / 2 << '\n';
  }
  const std::string command =
      "cs2cs " + option + " +proj=latlong +datum=WGS84 +to +proj=latlong +datum=WGS84 " + input;
  std::vector<std::string> lines;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) lines.emplace_back(buffer);
    pclose(pipe);
  }
  std::remove(input.c_str());
  return lines;
}

TEST(AppendDms, WritesWhatCs2csWrites) {
  // Ties at the last digit, carries into minutes and degrees, tiny and whole values.
  std::vector<double> values = {115.58194875, -76.95469266, -65.09382375, -64.22630375,
                                72.26371875,  73.23138875,  177.1447,     0,
                                -1e-9,        1.99999999,   59.9999999,   -179.99999999,
                                10.0001,      0.00000027777, 12.3456789,  -33.000138888};
  for (int i = 1; i < 60; ++i) values.push_back(i * 1.23456789 - 37.5);
  const struct {
    const char* option;
    DmsStyle style;
  } styles[] = {{"-w3", {3, false}}, {"-w1", {1, false}}, {"-w5", {5, false}}, {"-w8", {8, false}},
                {"-W0", {0, true}},  {"-W3", {3, true}},  {"-W8", {8, true}}};
  for (const auto& s : styles) {
    const auto expected = cs2cs_dms(values, s.option);
    ASSERT_EQ(expected.size(), values.size()) << "cs2cs " << s.option;
    for (size_t i = 0; i < values.size(); ++i) {
      std::string out;
      qvnconv::append_dms(out, values[i] * (M_PI / 180), s.style, 'E', 'W');
      out += '\t';
      qvnconv::append_dms(out, values[i] / 2 * (M_PI / 180), s.style, 'N', 'S');
      out += " 0.000\n";
      EXPECT_EQ(out, expected[i]) << s.option << " " << values[i];
    }
  }
}

}  // namespace
