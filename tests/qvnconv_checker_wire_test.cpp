// What qvnconv and its checker's process tell each other: the two sides, in the
// process's arguments, and its verdict, which qvnconv must never take whole when the
// process ended before it was written out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "checker_wire.hpp"

namespace {

using qvnconv::CheckedSide;
using qvnconv::CheckVerdict;

TEST(CheckerWire, SidesArriveAsTheyWereExactly) {
  const CheckedSide source{"+proj=latlong +datum=WGS84", "", true, false, 1, true};
  // A unit that no decimal text of 17 digits round-trips through every reader, a CRS of
  // several lines (WKT), and a definition made from it.
  const CheckedSide destination{"PROJCRS[\"x\",\n  BASEGEOGCRS[...]]", "+proj=utm +zone=32 +units=us-ft", false, true,
                                1200.0 / 3937.0, false};
  std::vector<std::string> words = qvnconv::side_arguments(source);
  for (std::string& word : qvnconv::side_arguments(destination)) words.push_back(word);
  const auto sides = qvnconv::sides_from_arguments(words);
  ASSERT_TRUE(sides);
  for (const auto& [sent, got] : {std::pair{&source, &sides->first}, std::pair{&destination, &sides->second}}) {
    EXPECT_EQ(got->crs, sent->crs);
    EXPECT_EQ(got->module_definition, sent->module_definition);
    EXPECT_EQ(got->angles, sent->angles);
    EXPECT_EQ(got->geocentric, sent->geocentric);
    EXPECT_EQ(std::memcmp(&got->to_meter, &sent->to_meter, sizeof(double)), 0) << got->to_meter;
    EXPECT_EQ(got->latitude_first, sent->latitude_first);
  }
}

TEST(CheckerWire, WordsThatAreNotTwoSidesAreRefused) {
  std::vector<std::string> good = qvnconv::side_arguments(CheckedSide{"EPSG:4326", "", true, false, 1, true});
  for (std::string& word : qvnconv::side_arguments(CheckedSide{"EPSG:32632", "", false, false, 1, false}))
    good.push_back(word);
  ASSERT_TRUE(qvnconv::sides_from_arguments(good));
  const struct {
    const char* why;
    size_t word;       // which word is changed, or the count when one is dropped
    const char* text;  // nullptr: the word is dropped
  } cases[] = {
      {"one word short", 11, nullptr}, {"a flag that is no 0 or 1", 2, "yes"}, {"a flag of two digits", 9, "10"},
      {"a unit that is no hexadecimal", 4, "0.3048"}, {"an empty unit", 10, ""}, {"a unit too long", 4, "3ff00000000000000"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = good;
    if (c.text == nullptr) words.erase(words.begin() + static_cast<long>(c.word));
    else words[c.word] = c.text;
    EXPECT_FALSE(qvnconv::sides_from_arguments(words)) << c.why;
  }
}

TEST(CheckerWire, AVerdictIsTakenOnlyWhole) {
  const CheckVerdict verdicts[] = {
      {false, {}},
      {true, {"3 of 2000 points checked differ", "  cs2cs takes PROJ's operation \"x\"", "  PROJ's steps: +proj=noop"}},
      {false, {"no answer of cs2cs's to check the points with: PROJ's library cannot be opened"}},
  };
  for (const CheckVerdict& verdict : verdicts) {
    const std::string text = qvnconv::encode_verdict(verdict);
    const auto got = qvnconv::decode_verdict(text);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->differs, verdict.differs);
    EXPECT_EQ(got->lines, verdict.lines);
    // A process that ends part way through writing it leaves a text that is refused,
    // wherever it was cut.
    for (size_t cut = 0; cut < text.size(); ++cut)
      EXPECT_FALSE(qvnconv::decode_verdict(std::string_view(text).substr(0, cut))) << "cut after " << cut << " bytes";
  }
  EXPECT_FALSE(qvnconv::decode_verdict(std::string("maybe\0\0", 7)));
  EXPECT_FALSE(qvnconv::decode_verdict(std::string("differs\0a\0\0b\0\0", 14)));
}

}  // namespace
