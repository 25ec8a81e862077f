// qvnatlas's pages, made by the program with the real module: what each layer of a
// map holds, that lines break where the map is interrupted, that the region where
// points fail stays empty, the pages without a map, the gallery and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "support/qvnatlas_run.hpp"

namespace {

using qvntest::run_atlas;

struct Point {
  double x, y;
};

// One <path> of a page: its class, its indicatrix centre, whether it is filled, and
// its subpaths in pixels ("M x,y L x,y x,y ... Z").
struct PagePath {
  std::string layer, centre;
  bool filled = false;
  std::vector<std::vector<Point>> parts;
};

std::string attribute(const std::string& element, const std::string& name) {
  const size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const size_t start = at + name.size() + 3;
  return element.substr(start, element.find('"', start) - start);
}

std::vector<std::vector<Point>> subpaths(const std::string& d) {
  std::vector<std::vector<Point>> parts;
  const char* p = d.c_str();
  while (*p != '\0') {
    if (*p == 'M') parts.emplace_back();
    if (*p == 'M' || *p == 'L' || *p == 'Z' || *p == ' ') {
      ++p;
      continue;
    }
    char* end = nullptr;
    Point point{std::strtod(p, &end), 0};
    EXPECT_EQ(*end, ',') << "path data: " << p;
    point.y = std::strtod(end + 1, &end);
    if (parts.empty()) ADD_FAILURE() << "path data before M";
    else parts.back().push_back(point);
    p = end;
  }
  return parts;
}

std::vector<PagePath> paths_of(const std::string& svg) {
  std::vector<PagePath> paths;
  for (size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) {
    const std::string element = svg.substr(at, svg.find("/>", at) - at);
    const std::string fill = attribute(element, "fill");
    paths.push_back({attribute(element, "class"), attribute(element, "data-centre"), !fill.empty() && fill != "none",
                     subpaths(attribute(element, "d"))});
  }
  return paths;
}

std::vector<const PagePath*> layer(const std::vector<PagePath>& paths, const std::string& name) {
  std::vector<const PagePath*> out;
  for (const PagePath& p : paths)
    if (p.layer == name) out.push_back(&p);
  return out;
}

size_t part_count(const std::vector<const PagePath*>& paths) {
  size_t n = 0;
  for (const PagePath* p : paths) n += p->parts.size();
  return n;
}

double longest_segment(const std::vector<const PagePath*>& paths) {
  double longest = 0;
  for (const PagePath* p : paths)
    for (const auto& part : p->parts)
      for (size_t i = 1; i < part.size(); ++i)
        longest = std::max(longest, std::hypot(part[i].x - part[i - 1].x, part[i].y - part[i - 1].y));
  return longest;
}

TEST(QvnatlasPages, WorldMapShowsEveryLayer) {
  const auto run = run_atlas("layers", {{"robin", "-", "+proj=robin +R=6371000"}}, {"robin"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<PagePath> paths = paths_of(run.page("robin"));
  EXPECT_GE(part_count(layer(paths, "globe")), 12u);  // at least one ring per 30-degree cell band
  EXPECT_GE(part_count(layer(paths, "land")), 100u);
  EXPECT_GE(part_count(layer(paths, "coast")), 100u);
  EXPECT_EQ(part_count(layer(paths, "graticule")), 23u + 11u);  // meridians and parallels every 15 degrees
  EXPECT_EQ(part_count(layer(paths, "outline")), 4u);           // the two edge meridians and the poles
  // 60 indicatrices; those on the 180th meridian straddle the map's edge: two
  // outlines, not filled across the map.
  const auto indicatrices = layer(paths, "indicatrix");
  ASSERT_EQ(indicatrices.size(), 60u);
  for (const PagePath* t : indicatrices) {
    const bool on_edge = t->centre.rfind("180 ", 0) == 0;
    EXPECT_EQ(t->filled, !on_edge) << t->centre;
    EXPECT_EQ(t->parts.size(), on_edge ? 2u : 1u) << t->centre;
  }
}

double ring_area(const std::vector<Point>& ring) {
  double area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Point a = ring[i], b = ring[(i + 1) % ring.size()];
    area += (a.x * b.y - b.x * a.y) / 2;
  }
  return std::fabs(area);
}

// The size of the map on the page: the larger side of what the globe fills.
double map_size(const std::vector<PagePath>& paths) {
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (const PagePath* globe : layer(paths, "globe"))
    for (const auto& ring : globe->parts)
      for (const Point& p : ring)
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x), ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  return std::max(xmax - xmin, ymax - ymin);
}

// Coastlines and indicatrices are drawn in short segments everywhere (the longest
// are straight edges of the land data near a pole); a segment over a tenth of the
// map is a line drawn across an interruption, a failing region or a cut.
TEST(QvnatlasPages, LinesBreakWhereTheMapIsInterrupted) {
  const std::vector<qvntest::ExampleLine> maps = {
      {"robin", "-", "+proj=robin +lon_0=150 +R=6371000"},  // land across the edge at 30 degrees west
      {"sinu", "-", "+proj=sinu +lon_0=-90 +R=6371000"},
      {"laea", "-", "+proj=laea +lat_0=-2 +ellps=WGS84"},  // the antipode inside the indicatrix at 180 0
      {"merc", "box=3", "+proj=merc +ellps=WGS84"},        // cut at the view
      {"ortho", "-", "+proj=ortho +lat_0=30 +R=6371000"},  // the far side fails
      {"aeqd", "-", "+proj=aeqd +lat_0=90 +ellps=WGS84"},
  };
  std::vector<std::string> ids;
  for (const auto& m : maps) ids.push_back(m.id);
  const auto run = run_atlas("breaks", maps, ids);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& m : maps) {
    const std::vector<PagePath> paths = paths_of(run.page(m.id));
    ASSERT_FALSE(layer(paths, "coast").empty()) << m.definition;
    const double size = map_size(paths), bound = size / 10;
    ASSERT_GT(bound, 30) << m.definition;
    EXPECT_LT(longest_segment(layer(paths, "coast")), bound) << m.definition;
    EXPECT_LT(longest_segment(layer(paths, "indicatrix")), bound) << m.definition;
    // An indicatrix round a singular point (laea's antipode, drawn as the rim) comes
    // out inside out: filled, it would cover the map.
    for (const PagePath* t : layer(paths, "indicatrix"))
      if (t->filled) EXPECT_LT(ring_area(t->parts[0]), 0.02 * size * size) << m.definition << " " << t->centre;
  }
}

// An orthographic map of the hemisphere round 45 N 0 E, whose horizon runs through
// the cells the fills use: the globe fills exactly the disc, nothing is drawn outside
// it, and the indicatrices beyond the horizon are absent.
TEST(QvnatlasPages, FailingRegionIsLeftOut) {
  const auto run = run_atlas("failing", {{"ortho", "-", "+proj=ortho +lat_0=45 +R=6371000"}}, {"ortho"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<PagePath> paths = paths_of(run.page("ortho"));

  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9, area = 0;
  for (const PagePath* globe : layer(paths, "globe"))
    for (const auto& ring : globe->parts) {
      area += ring_area(ring);
      for (const Point& p : ring)
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x), ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
  const double r = (xmax - xmin) / 2, cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
  ASSERT_GT(r, 100);
  EXPECT_NEAR(ymax - ymin, 2 * r, 1);
  EXPECT_NEAR(area, std::numbers::pi * r * r, 0.005 * std::numbers::pi * r * r);
  for (const PagePath& p : paths)
    for (const auto& part : p.parts)
      for (const Point& q : part) EXPECT_LE(std::hypot(q.x - cx, q.y - cy), r + 1) << p.layer;

  std::set<std::string> centres;
  for (const PagePath* t : layer(paths, "indicatrix")) centres.insert(t->centre);
  const double deg = std::numbers::pi / 180;
  for (int lat = -60; lat <= 60; lat += 30)
    for (int lon = -150; lon <= 180; lon += 30) {
      // Degrees from the map's centre; the indicatrices have a radius of 5 degrees.
      const double apart = std::acos(std::sin(45 * deg) * std::sin(lat * deg) +
                                     std::cos(45 * deg) * std::cos(lat * deg) * std::cos(lon * deg)) / deg;
      const std::string centre = std::to_string(lon) + " " + std::to_string(lat);
      if (apart < 85) EXPECT_TRUE(centres.count(centre)) << centre;
      if (apart > 90) EXPECT_FALSE(centres.count(centre)) << centre;
    }
}

// Geographic and geocentric identifiers: a page of text with the sample point as the
// module converts it. X, Y, Z of 13.4 E 52.5 N on WGS84 from the ellipsoid's formulas.
TEST(QvnatlasPages, SystemsWithoutAMapGetATextPage) {
  const auto run = run_atlas("text", {{"lonlat", "-", "+proj=lonlat +ellps=WGS84"}, {"geocent", "-", "+proj=geocent +ellps=WGS84"}},
                             {"lonlat", "geocent"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string geographic = run.page("lonlat"), geocentric = run.page("geocent");
  for (const std::string* page : {&geographic, &geocentric}) EXPECT_EQ(page->find("<path"), std::string::npos);
  EXPECT_NE(geographic.find("A geographic system"), std::string::npos);
  EXPECT_NE(geographic.find("13.400000\u00b0, 52.500000\u00b0"), std::string::npos);

  const double a = 6378137, f = 1 / 298.257223563, e2 = f * (2 - f), deg = std::numbers::pi / 180;
  const double lat = 52.5 * deg, lon = 13.4 * deg;
  const double n = a / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
  char expected[128];
  std::snprintf(expected, sizeof expected, "X %.2f, Y %.2f, Z %.2f", n * std::cos(lat) * std::cos(lon),
                n * std::cos(lat) * std::sin(lon), n * (1 - e2) * std::sin(lat));
  EXPECT_NE(geocentric.find("A geocentric system"), std::string::npos);
  EXPECT_NE(geocentric.find(expected), std::string::npos) << expected;
}

TEST(QvnatlasPages, GalleryLinksEveryPageRelatively) {
  const auto run = run_atlas("gallery", {{"moll", "-", "+proj=moll +R=6371000"}, {"latlong", "-", "+proj=latlong +ellps=WGS84"}},
                             {"moll", "latlong"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string index = qvntest::read_text(run.folder + "/index.html");
  for (const char* id : {"moll", "latlong"})
    EXPECT_NE(index.find(std::string("<a href=\"") + id + ".svg\"><img src=\"" + id + ".svg\""), std::string::npos);
  EXPECT_EQ(index.find("//"), std::string::npos);  // no address outside the folder
  EXPECT_NE(index.find("Mollweide"), std::string::npos);
}

TEST(QvnatlasPages, RefusalsAndUnknownIdentifiers) {
  const struct {
    const char* tag;
    std::vector<qvntest::ExampleLine> examples;
    std::vector<std::string> ids;
    int status;
    const char* message;  // on standard error
  } cases[] = {
      {"unknown", {{"robin", "-", "+proj=robin"}}, {"nosuch"}, 2, "\"nosuch\" is not a projection identifier"},
      {"missing", {{"robin", "-", "+proj=robin"}}, {"moll"}, 2, "has no definition for moll"},
      {"stray", {{"robin", "-", "+proj=robin"}, {"robinson", "-", "+proj=robin"}}, {"robin"}, 2,
       "names \"robinson\", which is not a projection identifier"},
      {"window", {{"robin", "box=-1", "+proj=robin"}}, {"robin"}, 2, "the window \"box=-1\" of robin is none of"},
      {"refused", {{"utm", "-", "+proj=utm +zone=99 +ellps=WGS84"}}, {"utm"}, 1, "zone is out of range (code -35)"},
  };
  for (const auto& c : cases) {
    const auto run = run_atlas(c.tag, c.examples, c.ids);
    EXPECT_EQ(run.status, c.status) << c.tag;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.tag << ": " << run.err;
  }
  // The refused definition still has its page, which says why.
  EXPECT_NE(qvntest::read_text(testing::TempDir() + "qvnatlas_" + std::to_string(getpid()) + "_refused/utm.svg")
                .find("The module refused this definition: zone is out of range"),
            std::string::npos);
}

}  // namespace
