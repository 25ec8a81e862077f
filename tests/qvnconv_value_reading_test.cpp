// Whether the module read each value of a definition whole, judged from the number
// requests that our host recorded while the real module created the object, and, for
// angles and integers, by the module's own rules.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "definitions/projections/registry.hpp"
#include "definitions/projections/setup_work.hpp"
#include "qvnhost.hpp"
#include "value_reading.hpp"

namespace {

class ValueReading : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    module_ = qvnhost::Module::load(host_, QVNCART_SO, &why);
    ASSERT_NE(module_, nullptr) << why;
  }

  // The readings of the definition's values that were not whole, joined by " | ".
  std::string readings(const std::string& definition) {
    host_.clear_calls();
    int32_t error = 0;
    qvn::CoordSystem* system = module_->create(definition.c_str(), &error);
    if (system == nullptr) return "refused with code " + std::to_string(error);
    std::string out;
    for (const auto& reading : qvnconv::values_not_read_whole(*system, host_.calls_to(qvn::kNumberReader)))
      out += (out.empty() ? "" : " | ") + ("+" + std::string(reading.entry->text) + " ") + reading.reading;
    system->release(system);
    return out;
  }

  qvnhost::Host host_;
  std::unique_ptr<qvnhost::Module> module_;
};

TEST_F(ValueReading, SaysWhatWasReadOfEachValueNotReadWhole) {
  const struct {
    const char* definition;
    const char* readings;
  } cases[] = {
      {"+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46,5 +ellps=GRS80", "+lat_0=46,5 is read only as \"46\", 46 degrees"},
      {"+proj=merc +lon_0=abc +ellps=WGS84", "+lon_0=abc is read as nothing, so as 0 degrees"},
      {"+proj=merc +lon_0=1O +ellps=WGS84", "+lon_0=1O is read only as \"1\", 1 degree"},
      {"+proj=merc +lat_ts=7O +ellps=WGS84", "+lat_ts=7O is read only as \"7\", 7 degrees"},
      {"+proj=merc +lat_ts= +ellps=WGS84", "+lat_ts= is read as nothing, so as 0 degrees"},
      {"+proj=merc +lon_0=10d30'15\"x +ellps=WGS84", "+lon_0=10d30'15\"x is read only as \"10d30'15\"\", 10.504166666666666 degrees"},
      // The module copies at most 63 characters of an angle.
      {"+proj=merc +ellps=WGS84 +lon_0=10.00000000000000000000000000000000000000000000000000000000000000000001",
       "+lon_0=10.00000000000000000000000000000000000000000000000000000000000000000001 is read only as "
       "\"10.000000000000000000000000000000000000000000000000000000000000\", 10 degrees"},
      {"+proj=lcc +lat_1=10d20d +lat_2=44 +ellps=GRS80", "+lat_1=10d20d is no angle that qvncart can read (it is left out)"},
      {"+proj=tmerc +x_0=500000,5 +ellps=GRS80", "+x_0=500000,5 is read only as \"500000\""},
      {"+proj=tmerc +a=6378137x +rf=298.25", "+a=6378137x is read only as \"6378137\""},
      {"+proj=tmerc +ellps=GRS80 +to_meter=1/3x", "+to_meter=1/3x is read only as \"1/3\""},
      {"+proj=utm +zone=32abc +ellps=GRS80", "+zone=32abc is read only as \"32\", 32"},
      {"+proj=utm +zone=32.5 +ellps=GRS80", "+zone=32.5 is read only as \"32\", 32"},
      // The module refuses some values that read as nothing by itself (path 0).
      {"+proj=lsat +lsat=2 +path=x +ellps=GRS80", "refused with code 29"},
      {"+proj=latlong +ellps=intl +towgs84=1,2,3x", "+towgs84=1,2,3x is taken as 1,2,3 (\"3x\" is read only as \"3\")"},
      {"+proj=latlong +ellps=intl +towgs84=1,abc,3", "+towgs84=1,abc,3 is taken as 1,NaN,3 (\"abc\" is no number)"},
      {"+proj=latlong +ellps=intl +towgs84=1,2", "+towgs84=1,2 is taken as 1,2,0 (it holds 2 values, not 3 or 7)"},
      {"+proj=latlong +ellps=intl +towgs84=1,2,3,4",
       "+towgs84=1,2,3,4 is taken as 1,2,3,4,0,0,0 (it holds 4 values, not 3 or 7)"},
      {"+proj=latlong +ellps=intl +towgs84=1,2,3,4,5,6,7,8x",
       "+towgs84=1,2,3,4,5,6,7,8x is taken as 1,2,3,4,5,6,7 (it holds 8 values, not 3 or 7)"},
      {"+proj=latlong +ellps=intl +towgs84=1,,3,", "+towgs84=1,,3, is taken as 1,NaN,3 (it holds 4 values, not 3 or 7; "
                                                 "\"\" is no number)"},
      {"+proj=latlong +ellps=intl +towgs84=", "+towgs84= is taken as 0,0,0 (it holds 0 values, not 3 or 7)"},
      // Both sides of one definition are judged, each value on its own.
      {"+proj=tmerc +lat_0=1,5 +y_0=2x +ellps=GRS80",
       "+lat_0=1,5 is read only as \"1\", 1 degree | +y_0=2x is read only as \"2\""},
      // Whole values, as the module reads them.
      {"+proj=lcc +lat_1=49 +lat_2=44 +lat_0=10d30'15\"N +lon_0=-3.5 +x_0=1e3 +y_0=.5 +k_0=1. +ellps=GRS80 "
       "+towgs84=1,2,3,4,5,6,7 +to_meter=1/3",
       ""},
      {"+proj=merc +lon_0=1.5r +lat_ts=1e +ellps=WGS84 +datum=WGS84 +over", ""},
      {"+proj=utm +zone=+32 +south +ellps=GRS80", ""},
      {"+proj=ob_tran +o_proj=lcc +o_lat_p=10 +o_lon_p=20 +lat_1=20 +lat_2=30 +R=6370000", ""},
      {"+proj=ob_tran +o_proj=lcc +o_lat_p=10 +o_lon_p=20 +lat_1=20x +lat_2=30 +R=6370000",
       "+lat_1=20x is read only as \"20\", 20 degrees"},
      // A value that no lookup used is warned about as unused, not judged here.
      {"+proj=merc +lat_1=abc +zone=x +ellps=WGS84", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(readings(c.definition), c.readings) << c.definition;
}

// qvnconv's table of the keys read as angles and integers is the module's: every key
// of the registry with the letter r or i is in it with that kind, and every key in it
// is the registry's or one that the create service reads as an angle. Across the
// registry each key has one letter, so the kind of an entry comes from its key alone.
TEST(ValueReadingKeys, KindsAreTheRegistrysLetters) {
  const std::set<std::string> create_service_angles = {"lon_0", "lat_0", "lon_wrap", "R_lat_a", "R_lat_g"};
  std::map<std::string, char> letters;
  for (const qvn::ProjectionRow* row = qvn::kProjections; row->name != nullptr; ++row)
    for (const qvn::KeyName* k = row->keys; k != nullptr && *k != nullptr; ++k) {
      std::string name = *k + 1;
      const size_t hole = name.find("%d");
      for (int n = 1; n <= (hole == std::string::npos ? 1 : qvn::kNumberedKeys); ++n) {
        const std::string key = hole == std::string::npos ? name : name.substr(0, hole) + std::to_string(n) + name.substr(hole + 2);
        const auto [it, added] = letters.emplace(key, (*k)[0]);
        EXPECT_EQ(it->second, (*k)[0]) << row->name << " " << key;
      }
    }
  for (const auto& [key, letter] : letters) {
    const qvnconv::ValueKind expected = letter == 'r'   ? qvnconv::ValueKind::kAngle
                                        : letter == 'i' ? qvnconv::ValueKind::kInteger
                                                        : qvnconv::ValueKind::kOther;
    EXPECT_EQ(qvnconv::value_kind(key), expected) << key << " (" << letter << ")";
  }
  for (const std::string& key : create_service_angles)
    EXPECT_EQ(qvnconv::value_kind(key), qvnconv::ValueKind::kAngle) << key;
  for (std::string_view key : qvnconv::keys_read_as_angles_or_integers())
    EXPECT_TRUE(letters.count(std::string(key)) != 0 || create_service_angles.count(std::string(key)) != 0) << key;
}

}  // namespace
