/*
 * Compares the three control points pairwise by great-circle arc and refuses the definition at the
 * first pair no more than kCoincidence apart.
 */
#include <cmath>

#include "definitions/projections/checks.hpp"
#include "definitions/projections/control_points.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"

namespace qvn {

// The three control points of the trimetric projection must be distinct.
Outcome check_chamb(CoordSystem* cs, SetupWork& work) {
  const OwnKeys& k = work.keys;
  const ControlPoint points[3] = {
      {k.number("rlat_1"), k.number("rlon_1")},
      {k.number("rlat_2"), k.number("rlon_2")},
      {k.number("rlat_3"), k.number("rlon_3")},
  };
  for (int32_t i = 0; i < 3; ++i) {
    // The last point pairs with the first, so the arcs tested are 0-1, 1-2 and 2-0.
    const ControlPoint next = points[i == 2 ? 0 : i + 1];
    if (std::fabs(arc_between(points[i], next, &cs->error)) <= kCoincidence)
      return kControlPointsCoincide;
  }
  return kOk;
}

}  // namespace qvn
