#include "map_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "qvncart_host.hpp"
#include "fill.hpp"
#include "tracer.hpp"
#include "window.hpp"

namespace qvnatlas {
namespace {

constexpr double kDegree = 180 / std::numbers::pi;
constexpr double kGraticuleStep = 15;
constexpr double kTissotStep = 30;
constexpr double kTissotRadius = 5;   // degrees of great circle
constexpr int kTissotPoints = 72;
constexpr double kProbeStep = 5;      // the lattice that measures the map first
constexpr double kSegmentsAcross = 200;  // the map's size over the longest segment drawn

Path meridian(double lon) { return {{{lon, -90}, {lon, 90}}, false}; }
Path parallel(double lat, double west) { return {{{west, lat}, {west + 360, lat}}, false}; }

// The small circle of kTissotRadius round a centre, its longitudes kept continuous
// (the module takes them beyond 180 as they are meant).
Path small_circle(LonLat centre) {
  const double phi = centre.lat / kDegree, delta = kTissotRadius / kDegree;
  Path circle{{}, true};
  for (int k = 0; k < kTissotPoints; ++k) {
    const double azimuth = 2 * std::numbers::pi * k / kTissotPoints;
    const double lat = std::asin(std::sin(phi) * std::cos(delta) + std::cos(phi) * std::sin(delta) * std::cos(azimuth));
    const double lon = std::atan2(std::sin(azimuth) * std::sin(delta) * std::cos(phi),
                                  std::cos(delta) - std::sin(phi) * std::sin(lat));
    circle.points.push_back({centre.lon + lon * kDegree, lat * kDegree});
  }
  return circle;
}

// An edge of the land file that follows the 180th meridian or a pole: where the file
// cuts the globe open, not a coast.
bool cut_edge(LonLat a, LonLat b) {
  return (std::fabs(a.lon) == 180 && a.lon == b.lon) || (std::fabs(a.lat) == 90 && a.lat == b.lat);
}

// A land ring's coastlines: the ring itself, or its runs between cut edges.
void add_coast(const Ring& ring, std::vector<Path>& out) {
  const size_t n = ring.size();
  size_t cut = n;
  for (size_t i = 0; i < n && cut == n; ++i)
    if (cut_edge(ring[i], ring[(i + 1) % n])) cut = i;
  if (cut == n) {
    out.push_back({ring, true});
    return;
  }
  Path run;
  for (size_t j = 1; j <= n; ++j) {
    const size_t i = (cut + j) % n;
    run.points.push_back(ring[i]);
    if (cut_edge(ring[i], ring[(i + 1) % n])) {
      if (run.points.size() >= 2) out.push_back(run);
      run.points.clear();
    }
  }
}

// +1 when east then north turn counter-clockwise on most of the map, -1 when the
// map mirrors the globe: a vote of the lattice's cells, each by the turn from a
// point to its neighbours east and north (rows by latitude from the south).
int map_turn(const std::vector<XY>& lattice, size_t columns) {
  int votes = 0;
  for (size_t k = 0; k + columns < lattice.size(); ++k) {
    if ((k + 1) % columns == 0) continue;
    const XY o = lattice[k], east = lattice[k + 1], north = lattice[k + columns];
    const double cross = (east.x - o.x) * (north.y - o.y) - (east.y - o.y) * (north.x - o.x);
    if (cross > 0) ++votes;
    if (cross < 0) --votes;
  }
  return votes >= 0 ? 1 : -1;
}

Lines clipped_lines(const std::vector<Traced>& traced, size_t first, size_t count, const Box& view) {
  Lines out;
  for (size_t k = first; k < first + count; ++k) {
    for (const auto& piece : traced[k].pieces) {
      std::vector<XY> line = piece;
      if (traced[k].closed) line.push_back(piece.front());
      for (auto& part : clip_line(line, view)) out.push_back(std::move(part));
    }
  }
  return out;
}

Lines clipped_rings(const Lines& rings, const Box& view) {
  Lines out;
  for (const auto& ring : rings)
    if (auto part = clip_ring(ring, view); part.size() >= 3) out.push_back(std::move(part));
  return out;
}

// The part of the globe and of the plane the example shows; a box is measured in
// radii of the map's figure.
Window window_for(const Example& example, Projector& projector, LonLat centre) {
  const qvn::CoordSystem& map = projector.map();
  Window window;
  if (example.window == Example::Window::kBox) {
    // Round the definition's centre unless the example names a point.
    XY middle = projector.project({example.at_point ? example.point : centre})[0];
    if (!middle.ok()) middle = {0, 0};
    window = Window::square(middle, example.size * map.a * map.from_meter);
  } else if (example.window == Example::Window::kCap) {
    window.capped = true;
    window.cap_centre = example.point;
    window.cap_radius = example.size;
  }
  return window;
}

}  // namespace

bool draw_map(Projector& projector, const std::vector<Polygon>& land, const Example& example, MapDrawing& out,
              std::string& why) {
  const qvn::CoordSystem& map = projector.map();
  const LonLat centre{map.lon_0 * kDegree, map.lat_0 * kDegree};
  const double west = centre.lon - 180;

  const Window window = window_for(example, projector, centre);
  const Box& view = window.view;

  // The map's size from a coarse lattice sets how long a drawn segment may be; the
  // lattice is finer for a small cap.
  const double step = std::min(kProbeStep, window.cap_radius / 6);
  const size_t columns = static_cast<size_t>(std::floor(360 / step)) + 1;
  std::vector<LonLat> lattice;
  for (double lat = -90; lat <= 90; lat += step)
    for (size_t i = 0; i < columns; ++i) lattice.push_back({west + i * step, lat});
  const std::vector<XY> on_map = window.project(projector, lattice);
  Box extent = empty_box();
  for (const XY& p : on_map)
    if (p.ok() && view.contains(p)) extent.extend(p);
  const double size = std::max(extent.xmax - extent.xmin, extent.ymax - extent.ymin);
  if (extent.empty() || !(size > 0)) {
    why = "no point of the globe lands on the map";
    return false;
  }
  Tracer tracer(projector, size / kSegmentsAcross, window);
  const int turn = map_turn(on_map, columns);

  const std::vector<Cell> cells = globe_cells(west);
  const Ring globe{{west, -90}, {west + 360, -90}, {west + 360, 90}, {west, 90}};
  out.globe = clipped_rings(fill_rings(tracer, units_in_cells({{globe}}, cells), turn), view);
  out.land = clipped_rings(fill_rings(tracer, units_in_cells(land, cells), turn), view);

  // All lines in one trace: the graticule, the outline, the coasts, the indicatrices.
  std::vector<Path> paths;
  for (double lon = west + kGraticuleStep; lon < west + 360; lon += kGraticuleStep) paths.push_back(meridian(lon));
  for (double lat = -90 + kGraticuleStep; lat < 90; lat += kGraticuleStep) paths.push_back(parallel(lat, west));
  const size_t graticule = paths.size();
  paths.insert(paths.end(), {meridian(west), meridian(west + 360), parallel(-90, west), parallel(90, west)});
  const size_t outline = paths.size() - graticule;
  for (const Polygon& polygon : land)
    for (const Ring& ring : polygon) add_coast(ring, paths);
  const size_t coast = paths.size() - graticule - outline;
  std::vector<LonLat> centres;
  for (double lat = -60; lat <= 60; lat += kTissotStep)
    for (double lon = -180 + kTissotStep; lon <= 180; lon += kTissotStep) centres.push_back({lon, lat});
  for (const LonLat& c : centres) paths.push_back(small_circle(c));

  const std::vector<Traced> traced = tracer.trace(paths);
  out.graticule = clipped_lines(traced, 0, graticule, view);
  out.outline = clipped_lines(traced, graticule, outline, view);
  out.coast = clipped_lines(traced, graticule + outline, coast, view);
  // An indicatrix is shown where its centre is on the page: far from the view one can
  // grow over all of it.
  const std::vector<XY> centres_on_map = window.project(projector, centres);
  for (size_t k = 0; k < centres.size(); ++k) {
    if (!centres_on_map[k].ok() || !view.contains(centres_on_map[k])) continue;
    const size_t path = graticule + outline + coast + k;
    const Traced& t = traced[path];
    Indicatrix indicatrix{centres[k], {}, t.closed && turns_like_globe(t.pieces[0], paths[path].points, turn)};
    indicatrix.pieces = indicatrix.whole ? clipped_rings(t.pieces, view) : clipped_lines(traced, path, 1, view);
    if (!indicatrix.pieces.empty()) out.indicatrices.push_back(std::move(indicatrix));
  }

  for (const Lines* layer : {&out.globe, &out.land, &out.coast, &out.graticule, &out.outline})
    for (const auto& line : *layer)
      for (const XY& p : line) out.frame.extend(p);
  if (out.frame.empty()) {
    why = "no point of the globe lands on the map";
    return false;
  }
  return true;
}

}  // namespace qvnatlas
