/*
 * Builds SVG and HTML as strings from finished drawings and headings; nothing is written to disk
 * here. A map page fits the drawing's frame to the page, turns each layer into simplified path
 * data in pixels, stacks the layers from the bottom up and ends with the caption. Text pages share
 * the same start and caption. The montage depends on that shared start, since it takes each page's
 * text apart again to nest it in a grid.
 */
#include "pages.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qvnatlas {
namespace {

constexpr double kWidth = 960;       // every page, in pixels
constexpr double kMargin = 16;
constexpr double kMapHeight = 700;   // at most
constexpr double kCaption = 84;      // below the map
constexpr double kTolerance = 0.25;  // pixels a simplified line may stray

struct Style {
  const char* name;
  const char* attributes;
};
// Layers from the bottom up; fills carry a stroke of their own colour to close the
// hairline seams between neighbouring cells.
constexpr Style kGlobe{"globe", R"(fill="#dbeaf5" stroke="#dbeaf5" stroke-width="0.6")"};
// All land rings share one path, so evenodd is what leaves a hole unfilled, whichever way its ring
// turns.
constexpr Style kLand{"land", R"(fill="#d9cfa9" stroke="#d9cfa9" stroke-width="0.5" fill-rule="evenodd")"};
constexpr Style kGraticule{"graticule", R"(fill="none" stroke="#7f9db3" stroke-width="0.5")"};
constexpr Style kCoast{"coast", R"(fill="none" stroke="#6e6141" stroke-width="0.7")"};
constexpr Style kOutline{"outline", R"(fill="none" stroke="#2c3e50" stroke-width="1.3")"};
constexpr const char* kIndicatrixFill = R"(fill="#d2432f" fill-opacity="0.45" stroke="#a8321f" stroke-width="0.6")";
constexpr const char* kIndicatrixLine = R"(fill="none" stroke="#a8321f" stroke-width="0.8")";

// f holds at most two conversions and short text.
std::string format(const char* f, double a, double b) {
  // Text beyond 255 characters is cut. Both arguments are doubles, so the conversions must be
  // floating-point ones such as %.0f or %g.
  char text[256];
  std::snprintf(text, sizeof text, f, a, b);
  return text;
}

// Map units to page pixels: the frame fitted into the map area, y pointing down.
class PixelFrame {
 public:
  explicit PixelFrame(const Box& frame) : frame_(frame) {
    // The tighter of the two directions sets the scale. A frame 360 wide and 180 high gets min(928
    // / 360, 700 / 180), about 2.58, so the map is 464 pixels high with left_ at 16. The floor of
    // 1e-9 avoids dividing by zero when the frame is flat.
    const double w = std::max(frame.xmax - frame.xmin, 1e-9), h = std::max(frame.ymax - frame.ymin, 1e-9);
    scale_ = std::min((kWidth - 2 * kMargin) / w, kMapHeight / h);
    left_ = (kWidth - w * scale_) / 2;
    height_ = h * scale_;
  }
  XY operator()(XY p) const { return {left_ + (p.x - frame_.xmin) * scale_, kMargin + (frame_.ymax - p.y) * scale_}; }
  double map_height() const { return height_; }

 private:
  Box frame_;
  double scale_ = 1, left_ = 0, height_ = 0;
};

// Path data of lines or rings, in pixels, each simplified.
std::string path_data(const Lines& lines, const PixelFrame& frame, bool closed) {
  std::string d;
  for (const auto& line : lines) {
    std::vector<XY> pixels;
    pixels.reserve(line.size());
    for (const XY& p : line) pixels.push_back(frame(p));
    // Repeating the first point puts the closing edge before simplify too; the copy is dropped
    // again below, since Z draws that edge. A closed line must have at least one point for
    // front().
    if (closed) pixels.push_back(pixels.front());
    pixels = simplify(pixels, kTolerance);
    if (closed) pixels.pop_back();
    // What simplify leaves with too few points to enclose or join anything is dropped.
    if (pixels.size() < (closed ? 3u : 2u)) continue;
    d += format("M%.1f,%.1f", pixels[0].x, pixels[0].y);
    d += 'L';
    // After L, further pairs are lines too without a letter of their own: M1.0,2.0L3.0,4.0
    // 5.0,6.0Z is a triangle.
    for (size_t i = 1; i < pixels.size(); ++i) d += format(i == 1 ? "%.1f,%.1f" : " %.1f,%.1f", pixels[i].x, pixels[i].y);
    if (closed) d += 'Z';
  }
  return d;
}

std::string layer(const Style& style, const Lines& lines, const PixelFrame& frame, bool closed) {
  const std::string d = path_data(lines, frame, closed);
  if (d.empty()) return "";
  return std::string("<path class=\"") + style.name + "\" " + style.attributes + " d=\"" + d + "\"/>\n";
}

std::string title(const PageHeading& h) {
  // The result is plain text that callers must escape. Empty parts take their punctuation with
  // them, so an id with no description stands alone.
  std::string text = h.id;
  if (!h.description.name.empty()) text += " \u2014 " + h.description.name;
  if (!h.description.kind.empty()) text += " (" + h.description.kind + ")";
  return text;
}

std::string svg_start(double height, const PageHeading& heading) {
  // The opening tag must stay alone on the first line with its height in it, because montage cuts
  // there and reads the height.
  return format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f")", kWidth, height) +
         format(R"( viewBox="0 0 %.0f %.0f">)", kWidth, height) + "\n<title>" + escaped(title(heading)) +
         "</title>\n" + format(R"(<rect width="%.0f" height="%.0f" fill="#ffffff"/>)", kWidth, height) + "\n";
}

// The caption: the identifier with PROJ's description, then the definition.
std::string caption(const PageHeading& heading, double top) {
  return format(R"(<text x="%.0f" y="%.0f" font-family="DejaVu Sans, sans-serif" font-size="20" fill="#222">)",
                kMargin, top + 26) +
         escaped(title(heading)) + "</text>\n" +
         format(R"(<text x="%.0f" y="%.0f" font-family="DejaVu Sans Mono, monospace" font-size="14" fill="#444">)",
                kMargin, top + 54) +
         escaped(heading.definition) + "</text>\n";
}

}  // namespace

std::string escaped(const std::string& text) {
  std::string out;
  // One pass over the input, so an added ampersand is not escaped again, but calling this twice on
  // the same text would do so. The apostrophe passes unchanged, so attribute values need double
  // quotes.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string map_page(const PageHeading& heading, const MapDrawing& drawing) {
  const PixelFrame frame(drawing.frame);
  const double height = kMargin + frame.map_height() + kCaption;
  std::string svg = svg_start(height, heading);
  // Later paths cover earlier ones, so the order of these calls is the stacking: indicatrices lie
  // over the coast, and the outline over both.
  svg += layer(kGlobe, drawing.globe, frame, true);
  svg += layer(kLand, drawing.land, frame, true);
  svg += layer(kGraticule, drawing.graticule, frame, false);
  svg += layer(kCoast, drawing.coast, frame, false);
  for (const Indicatrix& t : drawing.indicatrices) {
    // `whole` decides both whether the path is closed and which attributes it gets; the two must
    // agree, as filling an open path would join its ends by a straight edge.
    const std::string d = path_data(t.pieces, frame, t.whole);
    if (d.empty()) continue;
    svg += format(R"(<path class="indicatrix" data-centre="%g %g" )", t.centre.lon, t.centre.lat) +
           (t.whole ? kIndicatrixFill : kIndicatrixLine) + " d=\"" + d + "\"/>\n";
  }
  svg += layer(kOutline, drawing.outline, frame, false);
  svg += caption(heading, kMargin + frame.map_height());
  return svg + "</svg>\n";
}

std::string text_page(const PageHeading& heading, const std::vector<std::string>& lines) {
  const double top = 40, step = 26;
  const double height = top + step * lines.size() + kCaption + kMargin;
  std::string svg = svg_start(height, heading);
  // Three lines make the panel 40 + 52 + 14 = 106 high, from y 16 to 122; the last line's baseline
  // is at 104 and the caption's first at 144.
  svg += format(R"(<rect x="%.0f" y="%.0f" rx="8")", kMargin, kMargin) +
         format(R"( width="%.0f" height="%.0f" fill="#f1f5f8" stroke="#7f9db3"/>)", kWidth - 2 * kMargin,
                top + step * (lines.size() - 1) + 14) +
         "\n";
  for (size_t i = 0; i < lines.size(); ++i)
    svg += format(R"(<text x="%.0f" y="%.0f" font-family="DejaVu Sans, sans-serif" font-size="17" fill="#223">)",
                  2 * kMargin, top + 12 + step * i) +
           escaped(lines[i]) + "</text>\n";
  svg += caption(heading, top + step * lines.size());
  return svg + "</svg>\n";
}

std::string montage(const std::vector<std::string>& pages, int columns) {
  // Each page's own <svg ...> line gives its height; its content goes into a nested
  // <svg> at its place in the grid.
  std::string cells;
  double top = 0, row_height = 0;
  for (size_t k = 0; k < pages.size(); ++k) {
    const std::string& page = pages[k];
    const size_t tag_end = page.find('\n');
    // 8 is the length of the text searched for, and strtod stops at the closing quote. The first
    // match is in the page's own tag, which svg_start writes before anything else.
    const size_t height_at = page.find("height=\"") + 8;
    const double height = std::strtod(page.c_str() + height_at, nullptr);
    const size_t body_end = page.rfind("</svg>");
    const int column = static_cast<int>(k % columns);
    // The nested viewBox keeps the page's own coordinates, so its content is copied unchanged and
    // only x and y place it.
    cells += format(R"(<svg x="%.0f" y="%.0f")", column * kWidth, top) +
             format(R"( width="%.0f" height="%.0f")", kWidth, height) +
             format(R"( viewBox="0 0 %.0f %.0f">)", kWidth, height) + page.substr(tag_end, body_end - tag_end) +
             "</svg>\n";
    row_height = std::max(row_height, height);
    // A row is as high as its tallest page and ends at the last column or the last page: with 4
    // columns, 6 pages close rows at k = 3 and k = 5.
    if (column == columns - 1 || k + 1 == pages.size()) top += row_height, row_height = 0;
  }
  // Fewer pages than columns narrow the sheet: 3 pages at 4 columns give 2880.
  const double width = kWidth * std::min<size_t>(columns, pages.size());
  return format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f")", width, top) +
         format(R"( viewBox="0 0 %.0f %.0f">)", width, top) + "\n" +
         format(R"(<rect width="%.0f" height="%.0f" fill="#ffffff"/>)", width, top) + "\n" + cells + "</svg>\n";
}

std::string gallery(const std::vector<PageHeading>& pages) {
  std::string html = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>qvncart atlas</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; margin: 24px; color: #222; background: #fafafa; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(300px, 1fr)); gap: 18px; }
figure { margin: 0; padding: 8px; background: #fff; border: 1px solid #ddd; border-radius: 6px; }
figure img { width: 100%; height: auto; display: block; }
figcaption { font-size: 13px; margin-top: 6px; }
code { font-size: 11px; color: #555; word-break: break-all; }
</style>
</head>
<body>
<h1>qvncart atlas</h1>
<p>Each map is drawn by the qvncart module through its host: land of Natural Earth 1:110m,
a graticule every 15&deg;, the outline of the world and Tissot's indicatrices every 30&deg;.
Select a map for its full page.</p>
<main>
)";
  for (const PageHeading& page : pages) {
    // The links expect each page to be stored beside index.html under its id with .svg added.
    const std::string file = escaped(page.id) + ".svg";
    html += "<figure id=\"" + escaped(page.id) + "\"><a href=\"" + file + "\"><img src=\"" + file + "\" alt=\"" +
            escaped(title(page)) + "\"></a>\n<figcaption><b>" + escaped(page.id) + "</b> " +
            escaped(page.description.name) + "<br><code>" + escaped(page.definition) + "</code></figcaption></figure>\n";
  }
  return html + "</main>\n</body>\n</html>\n";
}

}  // namespace qvnatlas
