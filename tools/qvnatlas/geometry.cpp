/*
 * Clips rings and lines to rectangles, measures signed areas and thins out lines. Rings on the
 * globe and on the map share one set of templates, which reach a point's two coordinates by axis
 * number. Rings close implicitly from the last point to the first, while lines stay open and may
 * come out of clipping in several parts.
 */
#include "geometry.hpp"

#include <algorithm>

namespace qvnatlas {

void Box::extend(XY p) {
  xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
  ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
}

Box empty_box() {
  const double inf = std::numeric_limits<double>::infinity();
  // The bounds start inverted, so the first point passed to extend becomes all four of them.
  return Box{inf, inf, -inf, -inf};
}

namespace {

// Both kinds of point by axis (0: longitude or x, 1: latitude or y).
double coordinate(const LonLat& p, int axis) { return axis == 0 ? p.lon : p.lat; }
double coordinate(const XY& p, int axis) { return axis == 0 ? p.x : p.y; }
void set_coordinate(LonLat& p, int axis, double v) { (axis == 0 ? p.lon : p.lat) = v; }
void set_coordinate(XY& p, int axis, double v) { (axis == 0 ? p.x : p.y) = v; }

// The point of segment ab whose coordinate on the axis is v (set exactly, so that
// pieces of neighbouring cells share their edges).
template <typename P>
P crossing(const P& a, const P& b, int axis, double v) {
  // The ends must differ on this axis; clip_rect ensures it by calling only when they lie on
  // different sides of the limit. From (0,0) to (10,20) with v = 5 on axis 0, t is 0.5 and the
  // point (5,10).
  const double t = (v - coordinate(a, axis)) / (coordinate(b, axis) - coordinate(a, axis));
  P p = a;
  for (int k = 0; k < 2; ++k) set_coordinate(p, k, coordinate(a, k) + t * (coordinate(b, k) - coordinate(a, k)));
  set_coordinate(p, axis, v);
  return p;
}

// Shoelace sum: twice the area, positive for a counter-clockwise ring. The unit square gives 2, or
// -2 run the other way.
template <typename P>
double area2(const std::vector<P>& ring) {
  double s = 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i) {
    const P& a = ring[i];
    const P& b = ring[(i + 1) % n];
    s += coordinate(a, 0) * coordinate(b, 1) - coordinate(b, 0) * coordinate(a, 1);
  }
  return s;
}

// Sutherland-Hodgman against the four sides lo[axis] <= coordinate <= hi[axis];
// infinite sides are left out.
template <typename P>
std::vector<P> clip_rect(std::vector<P> ring, const double lo[2], const double hi[2]) {
  // Sides go lower then upper on axis 0, then the same on axis 1, each pass cutting what the last
  // one left.
  for (int side = 0; side < 4 && !ring.empty(); ++side) {
    const int axis = side / 2;
    const bool above = side % 2 == 0;
    const double limit = above ? lo[axis] : hi[axis];
    if (std::isinf(limit)) continue;
    auto inside = [&](const P& p) { return above ? coordinate(p, axis) >= limit : coordinate(p, axis) <= limit; };
    std::vector<P> out;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
      const P& a = ring[i];
      const P& b = ring[(i + 1) % n];
      // Adding the kept point before the crossing preserves the ring's direction, on which the
      // sign of its area depends.
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(crossing(a, b, axis, limit));
    }
    ring = std::move(out);
  }
  return ring;
}

double perpendicular(XY p, XY a, XY b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  // Happens when a line ends where it began; the distance to that point avoids dividing by zero.
  if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs(dx * (a.y - p.y) - dy * (a.x - p.x)) / length;
}

}  // namespace

double signed_area2(const std::vector<XY>& ring) {
  return area2(ring);
}

double signed_area2(const Ring& ring) {
  return area2(ring);
}

Ring clip_ring(const Ring& ring, double lon0, double lat0, double lon1, double lat1) {
  const double lo[] = {lon0, lat0}, hi[] = {lon1, lat1};
  return clip_rect(ring, lo, hi);
}

std::vector<XY> clip_ring(const std::vector<XY>& ring, const Box& box) {
  const double lo[] = {box.xmin, box.ymin}, hi[] = {box.xmax, box.ymax};
  return clip_rect(ring, lo, hi);
}

std::vector<std::vector<XY>> clip_line(const std::vector<XY>& line, const Box& box) {
  std::vector<std::vector<XY>> parts;
  std::vector<XY> run;
  auto close_run = [&] {
    // A single point is no line and is dropped.
    if (run.size() >= 2) parts.push_back(std::move(run));
    run.clear();
  };
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    // Liang-Barsky: the part t0..t1 of segment ab inside the box.
    const XY a = line[i], b = line[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    // A negative p means the segment enters across that side and raises t0; a positive one means
    // it leaves and lowers t1. From (-5,0) to (15,0) with x limits 0 and 10, t0 is 0.25 and t1
    // 0.75, giving x from 0 to 10.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.xmin, box.xmax - a.x, a.y - box.ymin, box.ymax - a.y};
    bool visible = true;
    for (int k = 0; k < 4 && visible; ++k) {
      if (p[k] == 0) {
        // Parallel to this side, so the segment is out entirely or not limited by it.
        visible = q[k] >= 0;
      } else {
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        visible = t0 <= t1;
      }
    }
    if (!visible) {
      close_run();
      continue;
    }
    const XY start{a.x + t0 * dx, a.y + t0 * dy}, end{a.x + t1 * dx, a.y + t1 * dy};
    // With t0 above 0 the line comes in from outside, so it cannot continue the previous run.
    if (run.empty() || t0 > 0) {
      close_run();
      run.push_back(start);
    }
    run.push_back(end);
    if (t1 < 1) close_run();
  }
  close_run();
  return parts;
}

// Douglas-Peucker with a stack of spans in place of recursion; both end points stay. With
// tolerance 1, the middle of (0,0), (5,3), (10,0) is kept, but (5,0.5) in its place would go.
std::vector<XY> simplify(const std::vector<XY>& line, double tolerance) {
  if (line.size() <= 2) return line;
  std::vector<bool> keep(line.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<size_t, size_t>> spans{{0, line.size() - 1}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    size_t farthest = first;
    // Starting at the tolerance leaves farthest at first unless some point lies strictly beyond
    // it.
    double distance = tolerance;
    for (size_t i = first + 1; i < last; ++i) {
      const double d = perpendicular(line[i], line[first], line[last]);
      if (d > distance) distance = d, farthest = i;
    }
    if (farthest == first) continue;
    keep[farthest] = true;
    spans.push_back({first, farthest});
    spans.push_back({farthest, last});
  }
  std::vector<XY> out;
  for (size_t i = 0; i < line.size(); ++i)
    if (keep[i]) out.push_back(line[i]);
  return out;
}

}  // namespace qvnatlas
