#include <cmath>

#include "definitions/projections/checks.hpp"
#include "definitions/projections/inverse_sine_guard.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

constexpr double kSamePoleTolerance = 1e-10;

bool near(double a, double b) { return std::fabs(a - b) <= kSamePoleTolerance; }

// The rotated projection's own keys and check, through its own registry row. A
// geocentric or unbuilt row, or a rotation of a rotation, cannot be rotated.
bool rotated_setup(const ProjectionRow& row, CoordSystem* cs, DefinitionText* text) {
  const bool rotatable = row.kind == ProjectionKind::kProj || row.kind == ProjectionKind::kGeographic;
  if (!rotatable || row.check == &check_ob_tran) return false;
  text->append(" +o_proj=");
  text->append(row.name);
  SetupWork inner{{}, text};
  read_own_keys(row, cs, &inner.keys);
  if (!append_own_keys(inner.keys, text)) return false;
  return row.check == nullptr || row.check(cs, inner).goes_on();
}

}  // namespace

// The new pole comes from a centre and azimuth (o_alpha), is given (o_lat_p), or
// follows from two points on the new equator (o_lat_1/o_lon_1, o_lat_2/o_lon_2).
Outcome check_ob_tran(CoordSystem* cs, SetupWork& work) {
  const char* name = param_text(cs->params, "so_proj");
  if (name == nullptr) return kNoOProj;
  const ProjectionRow* rotated = find_projection(name);
  if (rotated == nullptr) return kUnknownOProj;
  if (!rotated_setup(*rotated, cs, work.text)) return Outcome::quiet();
  work.inverse_of = rotated;

  const OwnKeys& k = work.keys;
  if (k.present("ro_alpha")) {
    const double lat_c = k.number("ro_lat_c");
    if (near(std::fabs(lat_c), M_PI_2)) return kDegenerateAzimuthPole;
    guarded_asin(std::cos(lat_c) * std::sin(k.number("ro_alpha")), &cs->error);
  } else if (!k.present("ro_lat_p")) {
    const double lat_1 = k.number("ro_lat_1"), lat_2 = k.number("ro_lat_2");
    if (near(lat_1, lat_2) || near(lat_1, 0) || near(std::fabs(lat_1), M_PI_2) ||
        near(std::fabs(lat_2), M_PI_2))
      return kDegenerateTwoPoint;
  }
  return kOk;
}

}  // namespace qvn
