// Hostile input through the loaded module: entry limits, very long definitions,
// every byte value in keys and values, long grid names, numbers the host reads as
// infinite or zero, non-finite coordinates, and counts and strides the host should
// never pass. Each gives its result and leaves nothing behind but the objects made.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/hardening_support.hpp"
#include "qvncart_host.hpp"

namespace {

constexpr uint64_t kMissingBits = std::bit_cast<uint64_t>(qvn::kMissingValue);
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kMissingX = std::bit_cast<double>(0x7FF800000000BEEFull);  // a NaN of the caller's

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class BadInput : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_TRUE(ledger.only_objects_live());
    ledger.release_all();
    EXPECT_EQ(session.host.live_blocks(), 0u);
  }

  // Creates, keeps what comes back, and checks that the host holds nothing else.
  qvntest::Created create(const std::string& definition) {
    qvntest::Created made = session.create(definition.c_str());
    ledger.keep(made.cs);
    EXPECT_TRUE(ledger.only_objects_live()) << definition.substr(0, 80);
    return made;
  }

  qvn::CoordSystem* object(const std::string& definition) {
    qvntest::Created made = create(definition);
    EXPECT_NE(made.cs, nullptr) << definition.substr(0, 80) << ": " << made.error;
    return made.cs;
  }

  int32_t transform(qvn::CoordSystem* src, qvn::CoordSystem* dst, int32_t count, int32_t stride,
                    double* x, double* y, double* z) {
    return session.module->transform(src, dst, count, stride, x, y, z);
  }

  qvntest::DefinitionSession session;
  qvntest::ObjectLedger ledger{session};
};

TEST_F(BadInput, DefinitionsGiveTheirResult) {
  const std::string latlong = "+proj=latlong";
  const std::string merc = "+proj=merc +ellps=WGS84";
  const std::string kib64(65536, 'x');
  struct Case {
    const char* what;
    std::string definition;
    int32_t error;        // error variable afterwards
    bool object;          // an object comes back
    int reports;          // error reports made
  };
  const Case cases[] = {
      {"199 entry starts", latlong + repeat(" +over", 198), 0, true, 0},
      {"200 entry starts", latlong + repeat(" +over", 199), -44, false, 0},
      {"200 empty entries", repeat("+ ", 200), -44, false, 0},
      {"199 empty entries", repeat("+ ", 199), 4, false, 1},
      {"199 entries and a datum's two", "+proj=latlong +datum=potsdam" + repeat(" +over", 197), 0, true, 0},
      {"64 KiB value", merc + " +note=" + kib64, 0, true, 0},
      {"64 KiB of separators first", repeat(" \t\n", 21846) + latlong, 0, true, 0},
      {"64 KiB and no entry", kib64, 1, false, 1},
      {"64 KiB projection name", "+proj=" + kib64, 5, false, 1},
      {"64 KiB of plus signs", std::string(65536, '+'), 4, false, 1},
      {"4000 leading zeros", merc + " +x_0=" + std::string(4000, '0') + "1.5", 0, true, 0},
      {"4000 digits", merc + " +x_0=" + std::string(4000, '1'), 50, false, 1},
      {"4000 digits after the point", merc + " +x_0=0." + std::string(4000, '0') + "1", 0, true, 0},
      {"4000-digit angle", merc + " +lon_0=" + std::string(4000, '9'), 0, true, 0},
      {"exponent too large", merc + " +x_0=1e400", 50, false, 1},
      {"exponent too small", merc + " +x_0=1e-400", 0, true, 0},
      {"scale factor underflows to 0", merc + " +k_0=1e-400", 31, false, 1},
      {"true-scale latitude beyond range", merc + " +lat_ts=1e400", 0, true, 0},  // -50 kept in the object
      {"utm central meridian overflows", "+proj=utm +ellps=WGS84 +lon_0=1e400", 50, false, 1},
      {"radius overflows", "+proj=merc +R=1e400", 50, false, 1},
      {"exponent without digits", merc + " +x_0=1e", 0, true, 0},
      {"exponent of 4000 digits", merc + " +x_0=1e" + std::string(4000, '9'), 50, false, 1},
      {"negative beyond range", merc + " +x_0=-" + std::string(4000, '1'), 50, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qvntest::Created made = create(c.definition);
    EXPECT_EQ(made.error, c.error);
    EXPECT_EQ(made.cs != nullptr, c.object);
    EXPECT_EQ(made.messages.size(), size_t(c.reports));
  }
}

// What the readers made of the extreme numbers.
TEST_F(BadInput, ExtremeNumbersReadAsTheHostReadsThem) {
  const std::string merc = "+proj=merc +ellps=WGS84";
  struct Case {
    std::string definition;
    double x_0;
  };
  const Case cases[] = {
      {merc + " +x_0=" + std::string(4000, '0') + "1.5", 1.5},
      {merc + " +x_0=0." + std::string(4000, '0') + "1", 0.0},
      {merc + " +x_0=1e-400", 0.0},
      {merc + " +x_0=1e", 1.0},
  };
  for (const Case& c : cases) {
    qvn::CoordSystem* cs = object(c.definition);
    if (cs != nullptr) EXPECT_EQ(cs->x_0, c.x_0) << c.definition.substr(0, 60);
  }
  // A projection's own key beyond the range of a double is a number fault the object keeps.
  qvn::CoordSystem* cs = object(merc + " +lat_ts=1e400");
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->error, qvn::kBadNumber);
}

// Bytes 1 to 255 inside a key and a value: only blank, tab and line feed separate;
// every other byte stays in the entry, and a name with one in it is no table name.
TEST_F(BadInput, EveryByteValueInKeysAndValues) {
  for (int b = 1; b <= 255; ++b) {
    SCOPED_TRACE(b);
    const char byte = static_cast<char>(b);
    const bool separates = b == ' ' || b == '\t' || b == '\n';

    qvn::CoordSystem* cs = object("+proj=latlong +ellps=WGS84 +q" + std::string(1, byte) + "y=v" + byte + "l");
    ASSERT_NE(cs, nullptr);
    const qvn::ParamEntry* third = cs->params->next->next;
    EXPECT_EQ(std::string(third->text), separates ? "q" : "q" + std::string(1, byte) + "y=v" + byte + "l");

    const qvntest::Created datum = create("+proj=latlong +datum=WGS84" + std::string(1, byte));
    EXPECT_EQ(datum.cs != nullptr, separates);
    EXPECT_EQ(datum.error, separates ? 0 : 9);
    if (datum.cs != nullptr) EXPECT_EQ(datum.cs->datum_type, 4);

    const qvntest::Created name = create("+proj=latlong" + std::string(1, byte) + "+ellps=WGS84");
    EXPECT_EQ(name.cs != nullptr, separates);
    EXPECT_EQ(name.error, separates ? 0 : 5);
    ledger.release_all();
  }
}

// A grid name of 127 characters makes a record; one of 128 makes no list, also when
// optional; thirty thousand commas make as many empty names. None moves a point or
// ends the call.
TEST_F(BadInput, GridNamesOf127And128Characters) {
  qvn::CoordSystem* wgs84 = object("+proj=latlong +datum=WGS84");
  struct Case {
    std::string value;
    int32_t records;  // -1: no list
  };
  const Case cases[] = {
      {std::string(127, 'g'), 1},
      {"@" + std::string(127, 'g'), 1},
      {std::string(128, 'g'), -1},
      {"@" + std::string(128, 'g'), -1},
      {"a," + std::string(128, 'g'), -1},
      {std::string(30000, ','), 30000},  // an empty name before each comma
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.size());
    qvn::CoordSystem* grid = object("+proj=latlong +ellps=WGS84 +nadgrids=" + c.value);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->datum_type, 3);
    double x[] = {0.1, 0.2, 0.3}, y[] = {0.4, 0.5, 0.6};
    EXPECT_EQ(transform(grid, wgs84, 3, 1, x, y, nullptr), 0);
    EXPECT_EQ(x[1], 0.2);
    EXPECT_EQ(y[2], 0.6);
    if (c.records < 0) {
      EXPECT_EQ(grid->grid_list, nullptr);
    } else {
      ASSERT_EQ(grid->grid_count, c.records);
      EXPECT_EQ(std::strlen(grid->grid_list[0]->name), c.records == 1 ? 127u : 0u);
    }
    EXPECT_TRUE(ledger.only_objects_live());
  }
}

// Infinite and NaN coordinates: a point that cannot be converted comes back as a
// NaN (the module's missing value where a projection step refused it), a caller's
// missing point comes back bit for bit, and no call fails for them among others.
TEST_F(BadInput, NonFiniteCoordinates) {
  qvn::CoordSystem* wgs84 = object("+proj=latlong +datum=WGS84");
  qvn::CoordSystem* utm = object("+proj=utm +zone=32 +datum=WGS84");
  qvn::CoordSystem* potsdam = object("+proj=merc +datum=potsdam");
  struct Pair {
    qvn::CoordSystem* src;
    qvn::CoordSystem* dst;
    bool projection_refuses;  // every bad point fails in a projection step
  };
  const Pair pairs[] = {{wgs84, utm, true}, {utm, wgs84, false}, {wgs84, potsdam, false}, {potsdam, wgs84, false}};
  for (const Pair& p : pairs) {
    for (bool heights : {true, false}) {
      double x[] = {kInf, 0, 0, -kInf, kMissingX, 0.1};
      double y[] = {0, kInf, kNaN, 0, 0.25, 0.2};
      double z[] = {0, 0, 0, 0, 0, 0};
      EXPECT_EQ(transform(p.src, p.dst, 6, 1, x, y, heights ? z : nullptr), 0);
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isnan(x[i])) << i;
        if (p.projection_refuses) EXPECT_EQ(bits(x[i]), kMissingBits) << i;
      }
      EXPECT_EQ(bits(x[4]), bits(kMissingX));
      EXPECT_EQ(y[4], 0.25);
      EXPECT_TRUE(std::isfinite(x[5]) && std::isfinite(y[5]));
    }
  }
  // Alone, such a point ends the call with its code.
  double x = kInf, y = 0;
  EXPECT_EQ(transform(wgs84, utm, 1, 1, &x, &y, nullptr), -14);
}

// Points live in guarded arrays: every element the call may not touch holds a mark.
struct Guarded {
  static constexpr int kSize = 64, kStart = 32;
  std::vector<double> x = std::vector<double>(kSize, 777.0);
  std::vector<double> y = std::vector<double>(kSize, 777.0);
  std::vector<double> z = std::vector<double>(kSize, 777.0);
  void place(int count, int stride) {
    for (int i = 0; i < count; ++i) {
      x[kStart + i * stride] = 0.15 + 0.01 * i;
      y[kStart + i * stride] = 0.8;
      z[kStart + i * stride] = 10.0;
    }
  }
  bool untouched_but(int count, int stride) const {
    for (int k = 0; k < kSize; ++k) {
      const int offset = k - kStart;
      const bool point = offset >= 0 && offset % stride == 0 && offset / stride < count;
      if (!point && (x[k] != 777.0 || y[k] != 777.0 || z[k] != 777.0)) return false;
    }
    return true;
  }
};

TEST_F(BadInput, CountsAndStrides) {
  qvn::CoordSystem* wgs84 = object("+proj=latlong +datum=WGS84");
  qvn::CoordSystem* potsdam = object("+proj=merc +datum=potsdam");
  for (bool heights : {true, false}) {
    SCOPED_TRACE(heights ? "heights" : "no heights");
    // count 0: nothing read or written, no scratch heights taken.
    Guarded none;
    const uint64_t allocations = session.host.allocation_count();
    EXPECT_EQ(transform(wgs84, potsdam, 0, 1, &none.x[32], &none.y[32], heights ? &none.z[32] : nullptr), 0);
    EXPECT_TRUE(none.untouched_but(0, 1));
    EXPECT_EQ(session.host.allocation_count(), allocations);

    // stride 3: the points as with stride 1, nothing between them touched.
    Guarded strided, packed;
    strided.place(4, 3);
    packed.place(4, 1);
    EXPECT_EQ(transform(wgs84, potsdam, 4, 3, &strided.x[32], &strided.y[32], heights ? &strided.z[32] : nullptr), 0);
    EXPECT_EQ(transform(wgs84, potsdam, 4, 1, &packed.x[32], &packed.y[32], heights ? &packed.z[32] : nullptr), 0);
    EXPECT_TRUE(strided.untouched_but(4, 3));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(strided.x[32 + 3 * i], packed.x[32 + i]);
      EXPECT_EQ(strided.y[32 + 3 * i], packed.y[32 + i]);
    }

    // A negative count or stride converts no point and touches nothing.
    const int32_t bad[][2] = {{-1, 1}, {INT32_MIN, 1}, {4, -1}, {4, -3}, {4, INT32_MIN}, {-4, -3}};
    for (const auto& [count, stride] : bad) {
      SCOPED_TRACE(std::to_string(count) + " points, stride " + std::to_string(stride));
      Guarded g;
      g.place(4, 1);
      const Guarded before = g;
      EXPECT_EQ(transform(wgs84, potsdam, count, stride, &g.x[32], &g.y[32], heights ? &g.z[32] : nullptr), 0);
      EXPECT_EQ(g.x, before.x);
      EXPECT_EQ(g.y, before.y);
      EXPECT_EQ(g.z, before.z);
    }
  }
}

}  // namespace
