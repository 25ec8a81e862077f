#include <cmath>

#include "definitions/projections/checks.hpp"
#include "definitions/projections/inverse_sine_guard.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

// Control points closer than this (radians of arc) count as one.
constexpr double kCoincidence = 1e-9;

struct ControlPoint {
  double lat, lon;
};

// Great-circle distance by the half-versine form, exact also for near points.
double arc_between(ControlPoint p, ControlPoint q, int32_t* error) {
  const double half_dlat = std::sin(0.5 * (q.lat - p.lat));
  const double half_dlon = std::sin(0.5 * (q.lon - p.lon));
  const double h = half_dlat * half_dlat + std::cos(p.lat) * std::cos(q.lat) * half_dlon * half_dlon;
  return 2 * guarded_asin(std::sqrt(h), error);
}

}  // namespace

// The three control points of the trimetric projection must be distinct.
int32_t check_chamb(CoordSystem* cs, SetupWork& work) {
  const OwnKeys& k = work.keys;
  const ControlPoint points[3] = {
      {k.number("rlat_1"), k.number("rlon_1")},
      {k.number("rlat_2"), k.number("rlon_2")},
      {k.number("rlat_3"), k.number("rlon_3")},
  };
  for (int32_t i = 0; i < 3; ++i) {
    const ControlPoint next = points[i == 2 ? 0 : i + 1];
    if (std::fabs(arc_between(points[i], next, &cs->error)) <= kCoincidence)
      return kControlPointsCoincide;
  }
  return kOk;
}

}  // namespace qvn
