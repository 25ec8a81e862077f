#include "window.hpp"

#include <cmath>
#include <numbers>

namespace qvnatlas {
namespace {

constexpr double kReach = 4;  // the reach as a multiple of the view's half width
constexpr double kRadian = std::numbers::pi / 180;

// Degrees of great circle between two points (haversine).
double degrees_between(LonLat a, LonLat b) {
  const double s = std::sin((b.lat - a.lat) * kRadian / 2), t = std::sin((b.lon - a.lon) * kRadian / 2);
  const double h = s * s + std::cos(a.lat * kRadian) * std::cos(b.lat * kRadian) * t * t;
  return 2 * std::asin(std::sqrt(std::min(1.0, h))) / kRadian;
}

}  // namespace

Window Window::square(XY middle, double half) {
  Window w;
  w.view = {middle.x - half, middle.y - half, middle.x + half, middle.y + half};
  const double far = kReach * half;
  w.reach = {middle.x - far, middle.y - far, middle.x + far, middle.y + far};
  return w;
}

bool Window::on_globe(LonLat p) const { return !capped || degrees_between(p, cap_centre) <= cap_radius; }

std::vector<XY> Window::project(Projector& projector, const std::vector<LonLat>& points) const {
  if (!capped) {
    std::vector<XY> out = projector.project(points);
    for (XY& p : out)
      if (!reach.contains(p)) p = {NAN, NAN};
    return out;
  }
  // Only the points on the cap go to the module.
  std::vector<LonLat> on;
  for (const LonLat& p : points)
    if (on_globe(p)) on.push_back(p);
  const std::vector<XY> projected = projector.project(on);
  std::vector<XY> out(points.size(), XY{NAN, NAN});
  for (size_t i = 0, k = 0; i < points.size(); ++i)
    if (on_globe(points[i])) {
      const XY p = projected[k++];
      if (reach.contains(p)) out[i] = p;
    }
  return out;
}

}  // namespace qvnatlas
