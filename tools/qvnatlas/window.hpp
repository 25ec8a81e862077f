// The part of the globe and of the map's plane that a page shows.
#pragma once

#include <vector>

#include "geometry.hpp"
#include "projector.hpp"

namespace qvnatlas {

struct Window {
  Box view;    // the plane the page shows (everything for a whole map)
  Box reach;   // points beyond it count as failing; far enough beyond the view that
               // what is clipped at the view was traced as a whole
  bool capped = false;  // only the globe within cap_radius degrees of cap_centre
  LonLat cap_centre{0, 0};
  double cap_radius = 180;

  // A square view of half width `half` round a point of the plane.
  static Window square(XY middle, double half);

  bool on_globe(LonLat p) const;

  // The points through the module; those off the window's globe and those that land
  // beyond its reach come back as NaN like the ones the module fails.
  std::vector<XY> project(Projector& projector, const std::vector<LonLat>& points) const;
};

}  // namespace qvnatlas
