#include "tracer.hpp"

#include <algorithm>
#include <cmath>

namespace qvnatlas {
namespace {

constexpr double kStartStep = 1.0;  // degrees between the first samples of a path
constexpr double kMinStep = 1e-4;   // degrees (about 10 m): no sample is placed closer
constexpr int kRounds = 24;         // halvings of a segment at most: 1 degree down to kMinStep

double degrees_apart(LonLat a, LonLat b) { return std::max(std::fabs(a.lon - b.lon), std::fabs(a.lat - b.lat)); }
double distance(XY a, XY b) { return std::hypot(a.x - b.x, a.y - b.y); }
LonLat midpoint(LonLat a, LonLat b) { return {(a.lon + b.lon) / 2, (a.lat + b.lat) / 2}; }

// The path's points with points added along every edge longer than kStartStep.
std::vector<LonLat> first_samples(const Path& path) {
  std::vector<LonLat> out;
  const size_t n = path.points.size();
  const size_t edges = path.closed ? n : n - 1;
  for (size_t i = 0; i < edges; ++i) {
    const LonLat a = path.points[i], b = path.points[(i + 1) % n];
    const int steps = std::max(1, static_cast<int>(std::ceil(degrees_apart(a, b) / kStartStep)));
    for (int k = 0; k < steps; ++k)
      out.push_back({a.lon + (b.lon - a.lon) * k / steps, a.lat + (b.lat - a.lat) * k / steps});
  }
  if (!path.closed) out.push_back(path.points.back());
  return out;
}

}  // namespace

bool Tracer::needs_midpoint(const Node& a, const Node& b) const {
  if (degrees_apart(a.at, b.at) <= kMinStep) return false;
  if (a.p.ok() && b.p.ok()) return distance(a.p, b.p) > max_segment_;
  // One end fails: the midpoint moves the end of the line towards the failing region,
  // where that region borders on the view.
  if (a.p.ok()) return window_.view.contains(a.p);
  if (b.p.ok()) return window_.view.contains(b.p);
  return false;
}

bool Tracer::breaks(const Node& a, const Node& b) const {
  return !a.p.ok() || !b.p.ok() || distance(a.p, b.p) > max_segment_;
}

std::vector<Traced> Tracer::trace(const std::vector<Path>& paths) {
  std::vector<std::vector<Node>> nodes(paths.size());
  std::vector<LonLat> batch;
  for (size_t k = 0; k < paths.size(); ++k) {
    if (paths[k].points.empty()) continue;
    for (const LonLat& at : first_samples(paths[k])) nodes[k].push_back({at, {}}), batch.push_back(at);
  }
  std::vector<XY> projected = window_.project(projector_, batch);
  size_t next = 0;
  for (auto& path : nodes)
    for (Node& node : path) node.p = projected[next++];

  // Each round halves every segment that is still too long, all paths in one batch.
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::vector<size_t>> split(paths.size());  // edges (by first node) to halve
    batch.clear();
    for (size_t k = 0; k < paths.size(); ++k) {
      const size_t n = nodes[k].size();
      const size_t edges = paths[k].closed ? n : (n == 0 ? 0 : n - 1);
      for (size_t i = 0; i < edges; ++i) {
        const Node& a = nodes[k][i];
        const Node& b = nodes[k][(i + 1) % n];
        if (!needs_midpoint(a, b)) continue;
        split[k].push_back(i);
        batch.push_back(midpoint(a.at, b.at));
      }
    }
    if (batch.empty()) break;
    projected = window_.project(projector_, batch);
    next = 0;
    for (size_t k = 0; k < paths.size(); ++k) {
      if (split[k].empty()) continue;
      std::vector<Node> refined;
      refined.reserve(nodes[k].size() + split[k].size());
      size_t s = 0;
      for (size_t i = 0; i < nodes[k].size(); ++i) {
        refined.push_back(nodes[k][i]);
        if (s < split[k].size() && split[k][s] == i) {
          refined.push_back({batch[next], projected[next]});
          ++next, ++s;
        }
      }
      nodes[k] = std::move(refined);
    }
  }

  std::vector<Traced> out;
  out.reserve(paths.size());
  for (size_t k = 0; k < paths.size(); ++k) out.push_back(cut(nodes[k], paths[k].closed));
  return out;
}

Traced Tracer::cut(const std::vector<Node>& nodes, bool closed) const {
  Traced traced;
  const size_t n = nodes.size();
  if (n == 0) return traced;
  const size_t edges = closed ? n : n - 1;
  std::vector<bool> broken(edges);
  for (size_t i = 0; i < edges; ++i) {
    const Node& a = nodes[i];
    const Node& b = nodes[(i + 1) % n];
    broken[i] = breaks(a, b);
    if (broken[i] && a.p.ok() && b.p.ok()) traced.jumped = true;
  }
  for (const Node& node : nodes) traced.failed |= !node.p.ok();
  const auto first_break = std::find(broken.begin(), broken.end(), true);
  if (closed && first_break == broken.end()) {
    traced.closed = true;
    traced.pieces.emplace_back();
    for (const Node& node : nodes) traced.pieces.back().push_back(node.p);
    return traced;
  }
  // A closed path is walked from just after a break, so that no piece runs over its end.
  const size_t start = closed ? (first_break - broken.begin() + 1) % n : 0;
  std::vector<XY> run;
  for (size_t j = 0; j < n; ++j) {
    const size_t i = (start + j) % n;
    if (nodes[i].p.ok()) run.push_back(nodes[i].p);
    const bool last = j + 1 == n;
    if (last || (i < edges && broken[i])) {
      if (run.size() >= 2) traced.pieces.push_back(std::move(run));
      run.clear();
    }
  }
  return traced;
}

}  // namespace qvnatlas
