// A point that is no place (a NaN in y beside a number in x, or an infinity in x or
// y) fails on every identifier of the projection registry, as the source and as the
// destination of a transform: alone it ends the call with the range code and keeps its
// numbers, among others it gets the module's missing value and the call goes on. A NaN
// in x stays a missing value that comes back untouched. The objects' own point
// operations refuse such a point before anything compares it.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "qvncart_host.hpp"
#include "support/definition_session.hpp"
#include "support/hardening_definitions.hpp"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr uint64_t kCallersMissing = 0x7FF800000000BEEFull;  // a NaN of the caller's own

struct NoPlace {
  double x, y;
};
const NoPlace kNoPlaces[] = {{0.1, kNaN}, {kInf, 0.1}, {-kInf, 0.1}, {0.1, kInf}, {0.1, -kInf}};

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// A place in the source's coordinates: radians, or metres (the definition's units)
// next to the false origin, or X, Y, Z.
struct Place {
  double x, y, z;
};
Place place_in(const qvn::CoordSystem* cs) { return cs->is_geocentric ? Place{4e6, 1e5, 4.9e6} : Place{0.1, 0.2, 0}; }

// Identifiers that need a value which neither generated definition gives them.
const char* const kOwnDefinitions[] = {
    "+proj=labrd +lat_0=20 +R=6370997",
    "+proj=lcca +lat_0=35 +ellps=WGS84",
    "+proj=ob_tran +o_proj=merc +o_lat_p=40 +o_lon_p=10 +R=6370997",
    "+proj=urm5 +n=0.8 +q=0.33 +alpha=10 +R=6370997",
    "+proj=urmfps +n=0.5 +R=6370997",
};

class NoPlaceTest : public ::testing::Test {
 protected:
  // The first definition of the identifier that the module accepts: bare on WGS84,
  // with each of its own keys given, or one of its own above.
  qvn::CoordSystem* make(const qvn::ProjectionRow& row) {
    const std::string base = std::string("+proj=") + row.name + " ";
    for (const std::string& d : definitions_) {
      if (d.compare(0, base.size(), base) != 0) continue;
      const qvntest::Created c = session.create(d.c_str());
      if (c.cs != nullptr) return c.cs;
    }
    return nullptr;
  }

  // Every no-place point from src to dst, alone and between a place and a caller's
  // missing point.
  void expect_refused(qvn::CoordSystem* src, qvn::CoordSystem* dst, int32_t code) {
    const Place p = place_in(src);
    for (const NoPlace& n : kNoPlaces) {
      SCOPED_TRACE(::testing::Message() << n.x << ", " << n.y);
      double x = n.x, y = n.y, z = p.z;
      EXPECT_EQ(session.module->transform(src, dst, 1, 1, &x, &y, &z), code);
      EXPECT_EQ(bits(x), bits(n.x));  // a call that ends leaves the point as it was
      EXPECT_EQ(bits(y), bits(n.y));
      if (code == qvn::kCoordinateOutOfRange) EXPECT_EQ(src->error, code);

      double xs[] = {p.x, n.x, std::bit_cast<double>(kCallersMissing)};
      double ys[] = {p.y, n.y, 0.25};
      double zs[] = {p.z, p.z, p.z};
      const bool marks = code == qvn::kCoordinateOutOfRange;
      EXPECT_EQ(session.module->transform(src, dst, 3, 1, xs, ys, zs), marks ? 0 : code);
      // Marked, or left as it was by a call that ends before any point.
      EXPECT_EQ(bits(xs[1]), marks ? bits(qvn::kMissingValue) : bits(n.x));
      EXPECT_EQ(bits(ys[1]), marks ? bits(qvn::kMissingValue) : bits(n.y));
      EXPECT_EQ(bits(xs[2]), kCallersMissing);
      EXPECT_EQ(ys[2], 0.25);
    }
  }

  // The object's own operations, called as a host may call them.
  void expect_operations_refuse(qvn::CoordSystem* cs) {
    for (const NoPlace& n : kNoPlaces) {
      SCOPED_TRACE(::testing::Message() << n.x << ", " << n.y);
      for (qvn::PointOperation op : {cs->forward, cs->inverse}) {
        if (op == nullptr) continue;
        std::feclearexcept(FE_ALL_EXCEPT);
        const qvn::XY out = op({n.x, n.y}, cs);
        // Nothing compared the NaN: its test comes before every other.
        EXPECT_FALSE(std::fetestexcept(FE_INVALID));
        EXPECT_EQ(bits(out.x), bits(qvn::kMissingValue));
        EXPECT_EQ(bits(out.y), bits(qvn::kMissingValue));
        EXPECT_EQ(cs->error, qvn::kCoordinateOutOfRange);
      }
    }
  }

  qvntest::DefinitionSession session;

 private:
  std::vector<std::string> definitions_ = [] {
    std::vector<std::string> all = qvntest::projection_definitions();
    all.insert(all.end(), std::begin(kOwnDefinitions), std::end(kOwnDefinitions));
    return all;
  }();
};

TEST_F(NoPlaceTest, FailsOnEveryIdentifierBothWays) {
  const qvntest::Created geographic = session.create("+proj=latlong +datum=WGS84");
  ASSERT_NE(geographic.cs, nullptr);
  for (const qvn::ProjectionRow* row = qvn::kProjections; row->name != nullptr; ++row) {
    SCOPED_TRACE(row->name);
    qvn::CoordSystem* cs = make(*row);
    ASSERT_NE(cs, nullptr);
    {
      SCOPED_TRACE("forward");
      expect_refused(geographic.cs, cs, qvn::kCoordinateOutOfRange);
    }
    {
      SCOPED_TRACE("inverse");
      const bool has_inverse = cs->is_geographic || cs->is_geocentric || cs->inverse != nullptr;
      expect_refused(cs, geographic.cs, has_inverse ? qvn::kCoordinateOutOfRange : qvn::kNoConvergenceOrNoInverse);
    }
    if (!cs->is_geographic && !cs->is_geocentric) expect_operations_refuse(cs);
    session.release(cs);
  }
  session.release(geographic.cs);
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

}  // namespace
