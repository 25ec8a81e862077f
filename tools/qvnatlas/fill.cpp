#include "fill.hpp"

#include <algorithm>
#include <cmath>

namespace qvnatlas {
namespace {

constexpr double kCellSize = 30;
constexpr int kHalvings = 8;           // cells down to 30 / 256 degrees at most
constexpr double kSmallCell = 2;       // segments: a cell this small on the map is not cut again
constexpr double kTinyArea2 = 1e-10;   // square degrees (twice): a sliver left by clipping
constexpr double kLongestGap = 4;      // segments: the longest gap a finest cell is drawn across

// The ring's part in the cell, or an empty ring where hardly anything is left.
Ring in_cell(const Ring& ring, const Cell& c, double shift) {
  Ring shifted = ring;
  for (LonLat& p : shifted) p.lon += shift;
  Ring part = clip_ring(shifted, c.lon, c.lat, c.lon + c.size, std::min(90.0, c.lat + c.size));
  return std::fabs(signed_area2(part)) < kTinyArea2 ? Ring{} : part;
}

// The ring's points that did not fail, in order, or nothing when a gap between two
// pieces is longer than `longest`: at the finest cells the edge of a failing region
// is close to the straight line across the gap, but a long gap runs round a region
// far off the map (beyond the window's reach) and its chord would cut across the map.
std::vector<XY> joined(const Traced& traced, double longest) {
  std::vector<XY> out;
  for (const auto& piece : traced.pieces) {
    if (!out.empty() && std::hypot(piece.front().x - out.back().x, piece.front().y - out.back().y) > longest) return {};
    out.insert(out.end(), piece.begin(), piece.end());
  }
  if (out.size() > 1 && std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) > longest) return {};
  return out;
}

// Whether the rings' points that did not fail lie within `size` of each other on the
// map (all of them failing counts as small: nothing is left to draw).
bool small(const std::vector<Traced>& traced, size_t first, size_t n, double size) {
  Box box = empty_box();
  for (size_t r = first; r < first + n; ++r)
    for (const auto& piece : traced[r].pieces)
      for (const XY& p : piece) box.extend(p);
  return box.empty() || std::max(box.xmax - box.xmin, box.ymax - box.ymin) <= size;
}

}  // namespace

bool turns_like_globe(const std::vector<XY>& projected, const Ring& ring, int turn) {
  return signed_area2(projected) * signed_area2(ring) * turn >= 0;
}

std::vector<Cell> globe_cells(double west_edge) {
  std::vector<Cell> cells;
  for (double lat = -90; lat < 90; lat += kCellSize)
    for (int k = 0; k * kCellSize < 360; ++k) cells.push_back({west_edge + k * kCellSize, lat, kCellSize});
  return cells;
}

std::vector<FillUnit> units_in_cells(const std::vector<std::vector<Ring>>& polygons, const std::vector<Cell>& cells) {
  std::vector<FillUnit> units;
  for (const Cell& cell : cells) {
    for (const auto& polygon : polygons) {
      FillUnit unit{cell, {}};
      for (const double shift : {-360.0, 0.0, 360.0})
        for (const Ring& ring : polygon)
          if (Ring part = in_cell(ring, cell, shift); !part.empty()) unit.rings.push_back(std::move(part));
      if (!unit.rings.empty()) units.push_back(std::move(unit));
    }
  }
  return units;
}

std::vector<std::vector<XY>> fill_rings(Tracer& tracer, std::vector<FillUnit> units, int turn) {
  std::vector<std::vector<XY>> out;
  for (int level = 0; level <= kHalvings && !units.empty(); ++level) {
    std::vector<Path> paths;
    for (const FillUnit& unit : units)
      for (const Ring& ring : unit.rings) paths.push_back({ring, true});
    const std::vector<Traced> traced = tracer.trace(paths);

    std::vector<FillUnit> finer;
    size_t first = 0;
    for (const FillUnit& unit : units) {
      const size_t n = unit.rings.size();
      bool whole = true, jumped = false;
      for (size_t r = 0; r < n; ++r) {
        const Traced& t = traced[first + r];
        whole = whole && t.closed && turns_like_globe(t.pieces[0], unit.rings[r], turn);
        jumped = jumped || t.jumped;
      }
      if (whole) {
        for (size_t r = 0; r < n; ++r) out.push_back(traced[first + r].pieces[0]);
      } else if (level == kHalvings || small(traced, first, n, kSmallCell * tracer.max_segment())) {
        // As fine as it gets: drawn without its failing points, unless it straddles a
        // jump (an interruption) or comes out inside out.
        for (size_t r = 0; r < n && !jumped; ++r) {
          std::vector<XY> ring = joined(traced[first + r], kLongestGap * tracer.max_segment());
          if (ring.size() >= 3 && turns_like_globe(ring, unit.rings[r], turn)) out.push_back(std::move(ring));
        }
      } else {
        const double half = unit.cell.size / 2;
        for (int i = 0; i < 4; ++i) {
          const Cell cell{unit.cell.lon + (i % 2) * half, unit.cell.lat + (i / 2) * half, half};
          if (cell.lat >= 90) continue;
          FillUnit part{cell, {}};
          for (const Ring& ring : unit.rings)
            if (Ring piece = in_cell(ring, cell, 0); !piece.empty()) part.rings.push_back(std::move(piece));
          if (!part.rings.empty()) finer.push_back(std::move(part));
        }
      }
      first += n;
    }
    units = std::move(finer);
  }
  return out;
}

}  // namespace qvnatlas
