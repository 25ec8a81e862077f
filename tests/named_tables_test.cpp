// The ellipsoid, datum, unit and prime-meridian tables and their one search rule.
#include "definitions/named_tables.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "definitions/geodesy.hpp"
#include "definitions/numbers.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"

namespace {

// Counts rows up to the one whose name is null, which is not counted itself. A table without that
// closing row would be read past its end.
template <typename Row>
int rows(const Row* table) {
  int n = 0;
  while (table[n].name != nullptr) ++n;
  return n;
}

// Gives the name stored in the row rather than the value asked for, so a search for "m " shows up
// as "m". A miss becomes null, which EXPECT_STREQ treats as equal to null only, not to an empty
// string.
template <typename Row>
const char* found_name(const Row* table, const char* value) {
  const Row* row = qvn::table_search(table, value);
  return row != nullptr ? row->name : nullptr;
}

// The tests that read numbers or angles go through the host, so mcn_main gets the host's context
// before each test body runs. Every test has its own host, and TearDown demands that no block
// taken from it is still live.
class NamedTables : public ::testing::Test {
 protected:
  void SetUp() override { mcn_main(host_.context(), 0); }
  void TearDown() override { EXPECT_EQ(host_.live_blocks(), 0u); }
  qvnhost::Host host_;
};

// A row that an earlier one shadows under the padded comparison could never be
// found: every row is the one its own name finds.
template <typename Row>
void expect_every_row_found_by_its_name(const Row* table, const char* what) {
  for (int i = 0; i < rows(table); ++i) {
    EXPECT_NE(table[i].name[0], '\0') << what << " row " << i;
    EXPECT_EQ(qvn::table_search(table, table[i].name), &table[i]) << what << " row " << i << ": " << table[i].name;
  }
}

TEST_F(NamedTables, EveryRowIsFoundByItsOwnName) {
  expect_every_row_found_by_its_name(qvn::kEllipsoids, "ellipsoid");
  expect_every_row_found_by_its_name(qvn::kDatums, "datum");
  expect_every_row_found_by_its_name(qvn::kUnits, "unit");
  expect_every_row_found_by_its_name(qvn::kPrimeMeridians, "prime meridian");
  EXPECT_GT(rows(qvn::kDatums), 0);
}

TEST_F(NamedTables, SearchIsExactAndCaseCounts) {
  struct Case {
    const char* value;
    const char* ellipsoid;
    const char* datum;
    const char* unit;
    const char* meridian;
  };
  // One value is searched in all four tables, and the columns hold the row name expected from
  // each, null for a miss. "WGS84" is both an ellipsoid and a datum, so a hit in one table says
  // nothing about the others.
  const Case cases[] = {
      {"MERIT", "MERIT", nullptr, nullptr, nullptr},  // first rows
      {"WGS84", "WGS84", "WGS84", nullptr, nullptr},
      {"km", nullptr, nullptr, "km", nullptr},
      {"greenwich", nullptr, nullptr, nullptr, "greenwich"},
      {"sphere", "sphere", nullptr, nullptr, nullptr},  // last rows
      {"OSGB36", nullptr, "OSGB36", nullptr, nullptr},
      {"ind-ch", nullptr, nullptr, "ind-ch", nullptr},
      {"oslo", nullptr, nullptr, nullptr, "oslo"},
      {"airy", "airy", nullptr, nullptr, nullptr},
      {"wgs84", nullptr, nullptr, nullptr, nullptr},  // case counts
      {"M", nullptr, nullptr, nullptr, nullptr},
      {"Paris", nullptr, nullptr, nullptr, nullptr},
      {"WGS8", nullptr, nullptr, nullptr, nullptr},  // no prefix matching
      {"WGS844", nullptr, nullptr, nullptr, nullptr},
      {"m ", nullptr, nullptr, "m", nullptr},         // trailing blanks are padding
      {" m", nullptr, nullptr, nullptr, nullptr},
      {"", nullptr, nullptr, nullptr, nullptr},       // an empty value matches nothing
      {nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // The quotes make blanks at either end visible in a failure message. Null needs its own
    // branch, because a std::string must not be built from a null pointer.
    SCOPED_TRACE(c.value != nullptr ? std::string("'") + c.value + "'" : "(null)");
    EXPECT_STREQ(found_name(qvn::kEllipsoids, c.value), c.ellipsoid);
    EXPECT_STREQ(found_name(qvn::kDatums, c.value), c.datum);
    EXPECT_STREQ(found_name(qvn::kUnits, c.value), c.unit);
    EXPECT_STREQ(found_name(qvn::kPrimeMeridians, c.value), c.meridian);
  }
}

TEST_F(NamedTables, RowsCarryTheirTexts) {
  const auto* grs80 = qvn::table_search(qvn::kEllipsoids, "GRS80");
  ASSERT_NE(grs80, nullptr);
  EXPECT_STREQ(grs80->axis, "a=6378137.0");
  EXPECT_STREQ(grs80->shape, "rf=298.257222101");
  EXPECT_STREQ(grs80->description, "GRS 1980(IUGG, 1980)");
  // The second decimal point belongs to the stored text and is compared with it. Dropping it from
  // the table would also break EllipsoidTextsReadAsNumbers, which expects one unread character in
  // these two rows.
  EXPECT_STREQ(qvn::table_search(qvn::kEllipsoids, "APL4.9")->axis, "a=6378137.0.");
  EXPECT_STREQ(qvn::table_search(qvn::kEllipsoids, "NWL9D")->axis, "a=6378145.0.");
  EXPECT_STREQ(qvn::table_search(qvn::kEllipsoids, "sphere")->shape, "b=6370997.0");

  const auto* carthage = qvn::table_search(qvn::kDatums, "carthage");
  ASSERT_NE(carthage, nullptr);
  // 280 is 275 + 5, so this also fixes carthage as the sixth datum row under the numbering checked
  // in the next test.
  EXPECT_EQ(carthage->definition_message, 280);
  EXPECT_STREQ(carthage->ellipsoid, "clrk80");
  // A row without a comment holds an empty string; a null pointer would fail this comparison.
  EXPECT_STREQ(qvn::table_search(qvn::kDatums, "WGS84")->comment, "");

  EXPECT_STREQ(qvn::table_search(qvn::kUnits, "us-in")->to_meter, "1./39.37");
  EXPECT_STREQ(qvn::table_search(qvn::kUnits, "us-ft")->full_name, "U.S. Surveyor's Foot");
  EXPECT_STREQ(qvn::table_search(qvn::kPrimeMeridians, "lisbon")->angle, "9d07'54.862\"W");
}

// Datum rows name messages 275..284 in order, and each names an ellipsoid row.
TEST_F(NamedTables, DatumRowsPointAtMessagesAndEllipsoids) {
  for (int i = 0; qvn::kDatums[i].name != nullptr; ++i) {
    SCOPED_TRACE(qvn::kDatums[i].name);
    // The message number is tied to the row's position, so a row inserted or moved without
    // renumbering fails from that place on.
    EXPECT_EQ(qvn::kDatums[i].definition_message, 275 + i);
    EXPECT_NE(qvn::table_search(qvn::kEllipsoids, qvn::kDatums[i].ellipsoid), nullptr);
  }
}

// Every figure text is one definition entry whose number the host reads to its end,
// except the two axis texts that end in a second decimal point.
TEST_F(NamedTables, EllipsoidTextsReadAsNumbers) {
  for (int i = 0; qvn::kEllipsoids[i].name != nullptr; ++i) {
    const qvn::EllipsoidRow& row = qvn::kEllipsoids[i];
    SCOPED_TRACE(row.name);
    ASSERT_EQ(std::strncmp(row.axis, "a=", 2), 0);
    // The shape is given either as a reciprocal flattening or as a second axis in metres. The flag
    // picks both the length of the prefix to skip and the lower bound that fits the figure.
    const bool rf = std::strncmp(row.shape, "rf=", 3) == 0;
    ASSERT_TRUE(rf || std::strncmp(row.shape, "b=", 2) == 0);
    const char* end = nullptr;
    const char* axis = row.axis + 2;
    // A missing value fails here too, since a NaN is not greater than anything.
    EXPECT_GT(qvn::read_number_end(axis, &end), 6.3e6);
    const bool odd = std::strcmp(row.name, "APL4.9") == 0 || std::strcmp(row.name, "NWL9D") == 0;
    // "6378137.0." is read as far as its ninth character, which leaves the last point as the one
    // unread character.
    EXPECT_EQ(std::strlen(end), odd ? 1u : 0u);
    const char* shape = row.shape + (rf ? 3 : 2);
    EXPECT_GT(qvn::read_number_end(shape, &end), rf ? 190.0 : 6.3e6);
    EXPECT_EQ(*end, '\0');
  }
}

// The transform's WGS84 figures (the far side of a grid shift, the recognition of a
// WGS84 datum) are the ellipsoid table's WGS84 row: its axis, and the eccentricity
// squared of its reciprocal flattening.
TEST_F(NamedTables, TransformFiguresOfWgs84AreTheTablesRow) {
  const qvn::EllipsoidRow* row = qvn::table_search(qvn::kEllipsoids, "WGS84");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(std::strncmp(row->shape, "rf=", 3), 0);
  const double a = qvn::read_number(row->axis + 2), f = 1 / qvn::read_number(row->shape + 3);
  EXPECT_EQ(a, qvn::kWgs84A);
  EXPECT_EQ(a, qvn::kWgs84GridShiftFarSide.a);
  EXPECT_NEAR(f * (2 - f), qvn::kWgs84GridShiftFarSide.es, 1e-18);
  EXPECT_LT(std::fabs(f * (2 - f) - qvn::kWgs84RecognitionEs), qvn::kSameFigureTolerance);
}

// Each to-meter text is a number, or a number, "/" and a divisor.
TEST_F(NamedTables, UnitFactors) {
  for (int i = 0; qvn::kUnits[i].name != nullptr; ++i) {
    SCOPED_TRACE(qvn::kUnits[i].name);
    const char* end = nullptr;
    double factor = qvn::read_number_end(qvn::kUnits[i].to_meter, &end);
    // For "1./39.37" the first read stops at the slash and the second starts just behind it. The
    // argument end + 1 is computed before the call overwrites end, so one variable serves for
    // both.
    if (*end == '/') factor /= qvn::read_number_end(end + 1, &end);
    EXPECT_EQ(*end, '\0');
    EXPECT_GT(factor, 0.0);
  }
  const struct {
    const char* name;
    double factor;
  } cases[] = {{"us-in", 1.0 / 39.37}, {"dm", 0.1}, {"km", 1000.0}, {"ft", 0.3048}};
  for (const auto& c : cases) {
    const char* end = nullptr;
    const char* text = qvn::table_search(qvn::kUnits, c.name)->to_meter;
    double factor = qvn::read_number_end(text, &end);
    if (*end == '/') factor /= qvn::read_number_end(end + 1, &end);
    // Exact equality holds because the test makes the same single division as the expected value:
    // 1 divided by 39.37 for "us-in".
    EXPECT_EQ(factor, c.factor) << c.name;
  }
}

// Each prime meridian's text is a whole angle.
TEST_F(NamedTables, PrimeMeridianAngles) {
  for (int i = 0; qvn::kPrimeMeridians[i].name != nullptr; ++i) {
    const qvn::PrimeMeridianRow& row = qvn::kPrimeMeridians[i];
    const char* end = nullptr;
    const qvn::Angle angle = qvn::read_angle(row.angle, &end);
    const double v = angle.radians;
    EXPECT_EQ(angle.fault, 0) << row.name;
    EXPECT_EQ(*end, '\0') << row.name;
    // The bound lies just above jakarta's 106.8 degrees. It catches an angle taken as radians or a
    // wrong unit, and a NaN fails it as well.
    EXPECT_LT(std::fabs(v), 110 * M_PI / 180) << row.name;
  }
  const double second = M_PI / 180 / 3600;
  const struct {
    const char* name;
    // West is negative: lisbon's 9d07'54.862"W becomes -(32400 + 420 + 54.862) = -32874.862
    // seconds.
    double seconds;  // east of Greenwich
  } cases[] = {{"greenwich", 0.0},
               {"lisbon", -(9 * 3600 + 7 * 60 + 54.862)},
               {"ferro", -(17 * 3600 + 40 * 60)},
               {"jakarta", 106 * 3600 + 48 * 60 + 27.79}};
  for (const auto& c : cases) {
    const double v = qvn::read_angle(qvn::table_search(qvn::kPrimeMeridians, c.name)->angle, nullptr).radians;
    // The expected value is one product, while the reader adds degrees, minutes and seconds with a
    // factor for each, so the last bits may differ.
    EXPECT_NEAR(v, c.seconds * second, 1e-13) << c.name;
  }
}

}  // namespace
