// Lines on the globe drawn on the map: sampled densely enough to stay smooth, and
// broken where points fail or where two neighbouring points land far apart (the
// line crosses an interruption of the map), so that no line is drawn across the map.
#pragma once

#include <vector>

#include "geometry.hpp"
#include "projector.hpp"
#include "window.hpp"

namespace qvnatlas {

struct Path {
  std::vector<LonLat> points;
  bool closed = false;
};

struct Traced {
  std::vector<std::vector<XY>> pieces;  // in order along the path
  bool closed = false;   // one piece that goes all the way round a closed path
  bool failed = false;   // some point failed
  bool jumped = false;   // broken between two points that did not fail
};

class Tracer {
 public:
  // Segments longer than max_segment (map units) are refined until they are shorter
  // or their ends lie closer on the globe than about ten metres; a segment still
  // longer is a jump. Where a point fails, the segment towards it is refined while
  // its other end lies in the view, so that the line ends at the edge of the failing
  // region.
  Tracer(Projector& projector, double max_segment, const Window& window)
      : projector_(projector), max_segment_(max_segment), window_(window) {}

  // All paths together, in a few calls of the module per refinement round.
  std::vector<Traced> trace(const std::vector<Path>& paths);

  double max_segment() const { return max_segment_; }

 private:
  struct Node {
    LonLat at;
    XY p;
  };
  bool needs_midpoint(const Node& a, const Node& b) const;
  bool breaks(const Node& a, const Node& b) const;
  Traced cut(const std::vector<Node>& nodes, bool closed) const;

  Projector& projector_;
  double max_segment_;
  Window window_;
};

}  // namespace qvnatlas
