// Character classes and text translation through the host context's tables.
#include <gtest/gtest.h>

#include <string>

#include "host/char_tables.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"

namespace {

// Checks character classification and text translation against tables that belong to the host and
// that the tests alter. The fixture ties the module to a fresh host before each test and fills the
// translation table so that translated letters become upper case. A test can then tell from the
// text whether the table or the host's routine did the work.
class CharTables : public ::testing::Test {
 protected:
  void SetUp() override {
    mcn_main(host.context(), 0);
    // A table that shows every byte it touched: lower case to upper case.
    for (int c = 'a'; c <= 'z'; ++c) host.translation_table()[c] = static_cast<uint8_t>(c - 32);
  }
  qvnhost::Host host;
};

TEST_F(CharTables, ClassesComeFromTheHostTableAtEachUse) {
  EXPECT_EQ(qvn::char_class('7'), qvn::kClassDigit);
  EXPECT_EQ(qvn::char_class(' '), qvn::kClassSpace);
  EXPECT_EQ(qvn::char_class('q') & qvn::kClassPrintable, qvn::kClassLower);
  // Where char is signed, 0xE9 is -23 and would index in front of the table; as unsigned it is
  // 233.
  EXPECT_EQ(qvn::char_class('\xE9'), 0);  // indexed unsigned
  host.char_class_table()[0xE9] = qvn::kClassLower;
  EXPECT_EQ(qvn::char_class('\xE9'), qvn::kClassLower);
}

TEST_F(CharTables, TranslationByTableReachesTheLastByte) {
  for (bool record_present : {false, true}) {
    // The first pass keeps the host's initial state, the second sets the mode to false; both must
    // use the table.
    if (record_present) host.set_translation_mode(false);
    std::string text = "conus";  // odd length
    qvn::translate_text(text.data(), static_cast<int32_t>(text.size()));
    EXPECT_EQ(text, "CONUS");
    std::string part = "abcd";
    qvn::translate_text(part.data(), 3);
    EXPECT_EQ(part, "ABCd");
  }
  EXPECT_TRUE(host.calls_to(qvn::kTranslate).empty());
}

TEST_F(CharTables, HostRoutineTranslatesWhenTheModeWordIsSet) {
  host.set_translation_mode(true);
  std::string text = "ntv1_can.dat";
  qvn::translate_text(text.data(), static_cast<int32_t>(text.size()));
  EXPECT_EQ(text, "ntv1_can.dat") << "the table must not be consulted";
  const auto calls = host.calls_to(qvn::kTranslate);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[1], 12);
  EXPECT_EQ(calls[0].text, "ntv1_can.dat");
}

}  // namespace
