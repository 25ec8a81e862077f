// The number, angle and integer readers and the byte searches, run against our host:
// its number reader, its character-class table and its record of calls.
#include "definitions/numbers.hpp"

#include <gtest/gtest.h>
#include <proj.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "definitions/named_tables.hpp"
#include "qvncart_host.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"

namespace {

// The bit pattern of the module's own missing value, a NaN. It is compared as an integer because a
// NaN is unequal even to itself.
constexpr uint64_t kModuleMissingBits = 0xFFFFD10000000000ull;
// Written with 15 significant digits rather than as M_PI / 180: the angle tests compare with
// EXPECT_EQ, so the factor has to be the very double the reader multiplies by.
constexpr double kDegree = 0.0174532925199433;
constexpr int kWhole = -1;  // end position: the end of the text

// Tells apart what == cannot: 0.0 from -0.0, and one NaN from another.
uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// Stands in the host's vector between the module and the host number reader: keeps
// a copy of every request as the host received it, then lets `answer` reply (by
// default the host's own reader).
class NumberRequestSpy {
 public:
  // The request holds pointers that may be good only during the call, such as one into the angle
  // reader's copy of the text. What they point at is therefore saved at once, in result_at_call
  // and visible.
  struct Seen {
    uint8_t bytes[sizeof(qvn::NumberRequest)];
    qvn::NumberRequest request;
    double result_at_call;
    std::string visible;  // the characters the host was allowed to read
  };

  // Remembers the routine found in the vector and puts intercept in its place. The host must
  // outlive the spy, and because active_ is shared by all spies, only one may be in place at a
  // time.
  explicit NumberRequestSpy(qvnhost::Host& host)
      : host_(host), original_(host.routine(qvn::kNumberReader)) {
    active_ = this;
    host_.set_routine(qvn::kNumberReader, reinterpret_cast<qvn::HostRoutine>(&intercept));
    // The lambda holds this spy's address, so the spy must stay where it was built. Tests replace
    // answer to play a host that replies differently.
    answer = [this](uint32_t v, uint32_t r, qvn::NumberRequest* q) {
      return reinterpret_cast<Routine>(original_)(v, r, q);
    };
  }
  // Puts the former routine back, so that a spy made for the next case wraps the host's reader and
  // not a spy that is gone.
  ~NumberRequestSpy() {
    host_.set_routine(qvn::kNumberReader, original_);
    active_ = nullptr;
  }

  std::vector<Seen> seen;
  std::function<int32_t(uint32_t, uint32_t, qvn::NumberRequest*)> answer;

 private:
  using Routine = int32_t(QVN_BRIDGE_ABI*)(uint32_t, uint32_t, qvn::NumberRequest*);
  // The vector takes a plain function pointer with the bridge's calling convention, so a static
  // function stands there and finds its spy through active_. Recording comes before the answer
  // because the answer may overwrite count and the result slot.
  static int32_t QVN_BRIDGE_ABI intercept(uint32_t v, uint32_t r, qvn::NumberRequest* q) {
    Seen s;
    // Copied as raw bytes, since a structure assignment need not preserve padding, and one test
    // checks the bytes between the fields.
    std::memcpy(s.bytes, q, sizeof s.bytes);
    s.request = *q;
    s.result_at_call = *q->result;
    // The length comes from count and not from a terminator, so this shows what the host may read,
    // not what follows it.
    s.visible = q->text != nullptr ? std::string(q->text, q->count) : std::string();
    active_->seen.push_back(s);
    return active_->answer(v, r, q);
  }

  qvnhost::Host& host_;
  qvn::HostRoutine original_;
  static inline NumberRequestSpy* active_ = nullptr;
};

// As a spy is local to a test body, it is gone and the host's own routine restored before TearDown
// counts the live blocks.
class Readers : public ::testing::Test {
 protected:
  void SetUp() override { mcn_main(host_.context(), 0); }
  void TearDown() override { EXPECT_EQ(host_.live_blocks(), 0u); }
  qvnhost::Host host_;
};

// ---- number reader ---------------------------------------------------------------

TEST_F(Readers, NumberRequestAsTheHostSeesIt) {
  NumberRequestSpy spy(host_);
  const char* text = "500000,5";
  EXPECT_EQ(qvn::read_number(text), 500000.0);

  ASSERT_EQ(spy.seen.size(), 1u);
  const auto& seen = spy.seen[0];
  // The comma in "500000,5" ends the scan, so six characters are offered. The text pointer is the
  // caller's own: this reader makes no copy.
  EXPECT_EQ(seen.request.count, 6);
  EXPECT_EQ(seen.request.count_copy, 6);
  EXPECT_EQ(seen.request.text, text);
  EXPECT_NE(seen.request.result, nullptr);
  EXPECT_EQ(bits(seen.result_at_call), bits(0.0));
  EXPECT_EQ(seen.request.number_format, host_.number_format_handle());
  // Every byte outside the five fields is 0.
  for (size_t i = 0; i < sizeof seen.bytes; ++i) {
    // The ranges cover 4 + 12 + 4 = 20 bytes, five fields of four bytes each, pointers included. A
    // field added to the request or moved within it needs these ranges changed.
    const bool field = i < 4 || (i >= 8 && i < 20) || (i >= 32 && i < 36);
    if (!field) {
      EXPECT_EQ(seen.bytes[i], 0) << "byte " << i;
    }
  }
  EXPECT_EQ(host_.usage_flags()[0], 1);
}

TEST_F(Readers, NumberFormatHandleIsReadAfreshForEveryRequest) {
  NumberRequestSpy spy(host_);
  const uint32_t first_handle = host_.number_format_handle();
  qvn::read_number("1");
  // Changes the handle between two reads. A reader that had kept the first one would send it
  // twice.
  host_.context()->number_format->number_format = 0x5A5A1234;
  qvn::read_number("2");
  ASSERT_EQ(spy.seen.size(), 2u);
  EXPECT_EQ(spy.seen[0].request.number_format, first_handle);
  EXPECT_EQ(spy.seen[1].request.number_format, 0x5A5A1234u);
}

TEST_F(Readers, NumberTexts) {
  struct Case {
    const char* text;
    double value;  // NaN: missing
    int end;       // characters used by the variant with end position
    int count;     // characters the host may read
  };
  const double missing = std::nan("");
  // The end can lie before the count, because the module picks how much to offer and the host how
  // much to use. For "-1.5e3x" seven characters are offered and six used; for "1/3" three are
  // offered and one used, giving 1.0. With nothing to offer, as in ",5", a request with count 0 is
  // still made.
  const Case cases[] = {
      {"500000,5", 500000.0, 6, 6},
      {"1/3", 1.0, 1, 3},
      {"-1.5e3x", -1500.0, 6, 7},
      {"0.3048", 0.3048, 6, 6},
      {"6378137.0.", 6378137.0, 9, 10},
      {",5", missing, 0, 0},
      {"abc", missing, 0, 3},
      {"", missing, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NumberRequestSpy spy(host_);
    const char* end = nullptr;
    const double plain = qvn::read_number(c.text);
    const double with_end = qvn::read_number_end(c.text, &end);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(qvn::is_missing(plain));
      EXPECT_TRUE(qvn::is_missing(with_end));
    } else {
      EXPECT_EQ(plain, c.value);
      EXPECT_EQ(with_end, c.value);
    }
    EXPECT_EQ(end - c.text, c.end);
    // Checked before the third read below, which adds another request. The spy is made anew for
    // each text, so the list starts empty.
    ASSERT_EQ(spy.seen.size(), 2u);
    EXPECT_EQ(spy.seen[0].request.count, c.count);
    EXPECT_EQ(bits(qvn::read_number_end(c.text, nullptr)), bits(plain)) << "no end address";
  }
}

// The slot starts at 0.0 and is returned as the host left it; only the variant with
// end position looks at the host's answer, to place the end.
TEST_F(Readers, HostAnswerDecidesOnlyTheEndPosition) {
  NumberRequestSpy spy(host_);
  const char* text = "77";
  const char* end = nullptr;

  spy.answer = [](uint32_t, uint32_t, qvn::NumberRequest* q) {
    *q->result = 7.0;
    // The host reports the characters it used by overwriting count. Here the nonzero answer
    // outweighs that 1 and the end stays at the start of the text, although the stored 7.0 is
    // still returned.
    q->count = 1;
    return 1;  // "no number", yet a value stored
  };
  EXPECT_EQ(qvn::read_number(text), 7.0);
  EXPECT_EQ(qvn::read_number_end(text, &end), 7.0);
  EXPECT_EQ(end, text);

  spy.answer = [](uint32_t, uint32_t, qvn::NumberRequest* q) {
    q->count = 1;
    return 0;  // success without storing: the preset 0.0 comes back
  };
  // Compared by bits so that -0.0 would not pass for the preset 0.0.
  EXPECT_EQ(bits(qvn::read_number(text)), bits(0.0));
  EXPECT_EQ(bits(qvn::read_number_end(text, &end)), bits(0.0));
  EXPECT_EQ(end, text + 1);
}

TEST_F(Readers, ModuleMissingValueBytes) {
  const double v = qvn::kMissingValue;
  // Lowest byte first, as the value lies in memory; read as one number it is kModuleMissingBits.
  const uint8_t expected[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0xD1, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(&v, expected, 8), 0);
  EXPECT_TRUE(qvn::is_missing(v));
  // Any NaN counts as missing, whatever its bits, while the infinities are ordinary values.
  EXPECT_TRUE(qvn::is_missing(-std::nan("")));
  EXPECT_FALSE(qvn::is_missing(INFINITY));
  EXPECT_FALSE(qvn::is_missing(-INFINITY));
  EXPECT_FALSE(qvn::is_missing(0.0));
}

// ---- angle reader ------------------------------------------------------------------

TEST_F(Readers, AngleTexts) {
  struct Case {
    const char* text;
    double value;
    int end;      // offset of the end position, kWhole for the end of the text
    int32_t error;  // the fault found, 0 for none
  };
  // "30d30" is 30 degrees plus 30 minutes: 0.5235987756 + 0.0087266463 = 0.5323254219. A compass
  // letter decides the sign over a leading minus, so "-30N" is positive and "-30W" no different
  // from "30W". Units must go from larger to smaller without repeats, and "r" cannot follow
  // another unit; otherwise the fault is -16. A fault puts the end back at the very start, before
  // any blanks. "Paris" is no fault: it gives 0.0, and only the end position shows that nothing
  // was read.
  const Case cases[] = {
      {"30", 0.5235987755982989, kWhole, 0},
      {"30d30", 0.5323254218582706, kWhole, 0},
      {"30d30'30\"", 0.5324708659626034, kWhole, 0},
      {"90", 1.570796326794897, kWhole, 0},
      {"2d20", 0.04072434921320103, kWhole, 0},
      {"1.5r", 1.5, kWhole, 0},
      {"-1.5R", -1.5, kWhole, 0},
      {"30W", -30 * kDegree, kWhole, 0},
      {"-30W", -30 * kDegree, kWhole, 0},
      {"-30N", 30 * kDegree, kWhole, 0},
      {"+30s", -30 * kDegree, kWhole, 0},
      {"30'", 30 * 0.0002908882086657216, kWhole, 0},
      {"12,5", 12 * kDegree, 2, 0},
      {"  45d", 45 * kDegree, kWhole, 0},
      {"45d x", 45 * kDegree, 3, 0},
      {"Paris", 0.0, 0, 0},
      {"", 0.0, 0, 0},
      {"10d20d", NAN, 0, -16},
      {"10'5d", NAN, 0, -16},
      {"10d1.5r", NAN, 0, -16},
      {" 10'5d", NAN, 0, -16},
      {".", NAN, 0, -50},
      {"10d.x", NAN, 0, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* end = nullptr;
    const qvn::Angle angle = qvn::read_angle(c.text, &end);
    const double v = angle.radians;
    EXPECT_EQ(angle.fault, c.error);
    // Fault -16 must return the module's own missing value bit for bit, whereas -50 is only
    // required to give some NaN.
    if (c.error == -16) {
      EXPECT_EQ(bits(v), kModuleMissingBits);
    } else if (c.error == -50) {
      EXPECT_TRUE(qvn::is_missing(v));
    } else {
      EXPECT_EQ(v, c.value);
    }
    const int expected_end = c.end == kWhole ? static_cast<int>(std::strlen(c.text)) : c.end;
    EXPECT_EQ(end - c.text, expected_end);
    const double again = qvn::read_angle(c.text, nullptr).radians;
    // Bits are compared so that the NaN results can be checked for equality as well.
    EXPECT_EQ(bits(again), bits(v)) << "no end address";
  }
}

TEST_F(Readers, AngleTextIsCutAfter63Characters) {
  const std::string digits(70, '1');
  NumberRequestSpy spy(host_);
  const char* end = nullptr;
  const qvn::Angle angle = qvn::read_angle(digits.c_str(), &end);
  const double v = angle.radians;
  EXPECT_EQ(angle.fault, 0);
  // The end is a position in the caller's text, not in the reader's shortened copy: 63 of the 70
  // digits are used and the other seven are left unread.
  EXPECT_EQ(end - digits.c_str(), 63);
  ASSERT_EQ(spy.seen.size(), 1u);
  EXPECT_EQ(spy.seen[0].visible, std::string(63, '1'));
  EXPECT_EQ(v, std::stod(std::string(63, '1')) * kDegree);
}

// The unit character after a number is hidden while the host reads it.
TEST_F(Readers, HostNeverSeesTheUnitCharacter) {
  NumberRequestSpy spy(host_);
  const char text[] = "30d15'7.5\"W";
  const double v = qvn::read_angle(text, nullptr).radians;
  // Added in the reader's order, degrees, minutes, then seconds, and negated last for "W". Another
  // order could change the last bit and fail the exact comparison.
  EXPECT_EQ(v, -(30 * kDegree + 15 * 0.0002908882086657216 + 7.5 * 0.0000048481368110953599));
  std::vector<std::string> visible;
  for (const auto& s : spy.seen) visible.push_back(s.visible);
  // One request for each number, without its unit character; the closing "W" causes no request.
  EXPECT_EQ(visible, (std::vector<std::string>{"30", "15", "7.5"}));
  EXPECT_STREQ(text, "30d15'7.5\"W") << "the caller's text is untouched";
}

// Space skipping and the copy follow the host's character-class table, read at use.
TEST_F(Readers, AngleFollowsTheHostCharacterClasses) {
  uint8_t* classes = host_.char_class_table();
  const char* end = nullptr;

  classes[static_cast<uint8_t>('~')] = qvn::kClassSpace;
  EXPECT_EQ(qvn::read_angle("~~30", &end).radians, 30 * kDegree);
  EXPECT_EQ(std::strlen(end), 0u);

  // With its class cleared, "d" ends the copy, so "30d30" is read as a bare "30". A bare number
  // counts as degrees, hence the same value as before, with the end at offset 2 and no fault.
  classes[static_cast<uint8_t>('d')] = 0;  // no longer copied: the angle ends before it
  const char* text = "30d30";
  const qvn::Angle angle = qvn::read_angle(text, &end);
  EXPECT_EQ(angle.radians, 30 * kDegree);
  EXPECT_EQ(end - text, 2);
  EXPECT_EQ(angle.fault, 0);
}

// PROJ reads well-formed angles the same way: the same end, and the same value up to
// the last digits of the unit factors.
TEST_F(Readers, AnglesAgreeWithProj) {
  // Just texts that read without a fault, as the loop demands fault 0 for each. The angle texts of
  // the prime-meridian table are added below.
  std::vector<const char*> texts = {"30", "30d30", "30d30'30\"", "90", "2d20", "1.5r",
                                    "30W", "-30W", "-30N", "+30s", "12,5", "45d x",
                                    "-0.5d", "180dE", "0d0'0.001\"S"};
  for (const qvn::PrimeMeridianRow* row = qvn::kPrimeMeridians; row->name != nullptr; ++row)
    texts.push_back(row->angle);
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const char* end = nullptr;
    char* proj_end = nullptr;
    const qvn::Angle angle = qvn::read_angle(text, &end);
    // EXPECT_DOUBLE_EQ allows four units in the last place, which leaves room for slightly
    // different unit factors.
    EXPECT_DOUBLE_EQ(angle.radians, proj_dmstor(text, &proj_end));
    EXPECT_EQ(end, proj_end);
    EXPECT_EQ(angle.fault, 0);
  }
}

// ---- integer reader ----------------------------------------------------------------

TEST_F(Readers, IntegerTexts) {
  // A count of -1 reads up to the terminator, and any other count limits the characters looked at.
  // The signs flag says whether a leading plus or minus is accepted, and examined is the number of
  // characters passed over, blanks and sign included.
  struct Case {
    const char* text;
    int32_t count;
    bool signs;
    int32_t status;
    int32_t value;
    int32_t examined;
  };
  // The limit applies to the digits before the sign: "-2147483648" overflows although an int32_t
  // could hold it. Overflow gives value 0, not a clipped number. Blanks may stand before the sign
  // and after it, so "- 12" is -12 with four characters examined. A refused sign is not counted:
  // "-5" without signs examines 0 characters, while "+-5" with them examines 1.
  const Case cases[] = {
      {"+42", -1, true, qvn::kIntDigits, 42, 3},
      {"-7", -1, true, qvn::kIntDigits, -7, 2},
      {"2147483647", -1, true, qvn::kIntDigits, 2147483647, 10},
      {"2147483648", -1, true, qvn::kIntOverflow, 0, 10},
      {"-2147483648", -1, true, qvn::kIntOverflow, 0, 11},
      {"99999999999", -1, true, qvn::kIntOverflow, 0, 11},
      {"12abc", -1, true, qvn::kIntDigits, 12, 2},
      {"abc", -1, true, qvn::kIntNothing, 0, 0},
      {"+-5", -1, true, qvn::kIntSignOnly, 0, 1},
      {"-", -1, true, qvn::kIntSignOnly, 0, 1},
      {"  12", -1, true, qvn::kIntDigits, 12, 4},
      {"- 12", -1, true, qvn::kIntDigits, -12, 4},
      {"12 3", -1, true, qvn::kIntDigits, 12, 2},
      {"   ", -1, true, qvn::kIntNothing, 0, 3},
      {"", -1, true, qvn::kIntNothing, 0, 0},
      {nullptr, -1, true, qvn::kIntNothing, 0, 0},
      {"123", 2, true, qvn::kIntDigits, 12, 2},
      {"5", 0, true, qvn::kIntNothing, 0, 0},
      {"-5", -1, false, qvn::kIntSignOnly, 0, 0},
      {"5", -1, false, qvn::kIntDigits, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
    // Preset to 77, which no case expects, so that an expected 0 proves the reader wrote it even
    // when it found no number.
    int32_t value = 77, examined = 77;
    EXPECT_EQ(qvn::read_integer(c.text, c.count, c.signs, &examined, &value), c.status);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(examined, c.examined);
  }
}

// ---- byte searches -----------------------------------------------------------------

TEST_F(Readers, CharacterSearchAndFindCharacter) {
  struct Case {
    const char* text;
    int32_t count;
    char c;
    int32_t position;
  };
  // The count alone bounds this search: in "abc" with count 2 the "c" is out of reach, and a zero
  // or negative count finds nothing. Positions start at 0, and the first match wins.
  const Case cases[] = {
      {"abc", 3, 'c', 2}, {"abca", 4, 'a', 0}, {"abc", 2, 'c', -1},
      {"abc", 0, 'a', -1}, {"abc", -3, 'a', -1}, {nullptr, 3, 'a', -1},
      {"a\0b", 3, 'b', 2},  // a zero byte does not stop the search
  };
  for (const Case& c : cases) EXPECT_EQ(qvn::char_search(c.text, c.count, c.c), c.position);

  const char* letters = "NnEeSsWw";
  EXPECT_EQ(qvn::find_char(letters, 'S'), letters + 4);
  EXPECT_EQ(qvn::find_char(letters, 'x'), nullptr);
  // Unlike strchr, a search for the zero character does not return the terminator. Without this a
  // test for a compass letter would succeed at the end of a text.
  EXPECT_EQ(qvn::find_char(letters, '\0'), nullptr);
  EXPECT_EQ(qvn::find_char(nullptr, 'N'), nullptr);
}

}  // namespace
