// Points on the globe (degrees, longitude first) and on the map (the map's units),
// and the planar operations the atlas needs on both.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

namespace qvnatlas {

struct LonLat {
  double lon, lat;
};

struct XY {
  double x, y;
  bool ok() const { return !std::isnan(x) && !std::isnan(y); }
};

using Ring = std::vector<LonLat>;  // closed: the last point joins the first

// An axis-aligned rectangle; the default one holds every finite point.
struct Box {
  double xmin = -std::numeric_limits<double>::infinity();
  double ymin = -std::numeric_limits<double>::infinity();
  double xmax = std::numeric_limits<double>::infinity();
  double ymax = std::numeric_limits<double>::infinity();
  bool contains(XY p) const { return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax; }
  void extend(XY p);
  bool empty() const { return !(xmin <= xmax && ymin <= ymax); }
};
Box empty_box();

// Twice the signed area (positive counter-clockwise, x right, y up).
double signed_area2(const std::vector<XY>& ring);
double signed_area2(const Ring& ring);

// The ring's part inside the rectangle [lon0, lon1] x [lat0, lat1] (Sutherland-Hodgman:
// a concave ring may come back with edges along the rectangle that enclose nothing).
Ring clip_ring(const Ring& ring, double lon0, double lat0, double lon1, double lat1);
std::vector<XY> clip_ring(const std::vector<XY>& ring, const Box& box);

// The parts of an open polyline inside the box.
std::vector<std::vector<XY>> clip_line(const std::vector<XY>& line, const Box& box);

// The points that matter at the given tolerance (Douglas-Peucker); the ends stay.
std::vector<XY> simplify(const std::vector<XY>& line, double tolerance);

}  // namespace qvnatlas
