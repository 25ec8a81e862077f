/*
 * Turns each listed projection into an SVG page and gathers the pages into a gallery and a
 * montage. Threads draw rows from one shared counter, and each row passes through the projector,
 * then becomes a map, a converted sample point or a statement of what failed. The gallery is
 * written once all threads have ended. The montage reads the pages back from the folder, so
 * make_atlas has to run before write_montage.
 */
#include "atlas.hpp"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <numbers>
#include <sstream>
#include <thread>

#include "qvncart_host.hpp"
#include "map_drawing.hpp"
#include "pages.hpp"
#include "projector.hpp"

namespace qvnatlas {
namespace {

// Degrees in a radian: multiplying takes 0.2339 radians to about 13.4 degrees.
constexpr double kDegree = 180 / std::numbers::pi;
constexpr LonLat kSample{13.4, 52.5};  // a point shown converted on the pages without a map

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string number(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// What a system without a map is, with the sample point converted by the module.
std::vector<std::string> about(const std::string& kind, Projector& projector) {
  double height = 0;
  const XY p = projector.convert(kSample, &height);
  const std::string from = "13.4\u00b0E 52.5\u00b0N on WGS84 through the module: ";
  if (kind == qvn::kGeocentricKind)
    return {"A geocentric system, not a map: a point is X, Y and Z from the centre of the earth,",
            "X towards longitude 0 on the equator, Y towards 90\u00b0E and Z towards the north pole.",
            from + "X " + number("%.2f", p.x) + ", Y " + number("%.2f", p.y) + ", Z " + number("%.2f", height)};
  return {"A geographic system, not a map: a point is a longitude and a latitude on the figure",
          "of the earth, which the module passes through without projecting (in radians at the host).",
          from + number("%.6f", p.x * kDegree) + "\u00b0, " + number("%.6f", p.y * kDegree) + "\u00b0"};
}

struct Page {
  PageHeading heading;
  std::string svg, problem;
};

// Every outcome yields a page with a heading, so the gallery has no holes; only a refused
// definition or a failed drawing also sets the problem. The row's name must be in job.examples,
// since at() throws otherwise.
Page make_page(qvnhost::Host& host, const qvnhost::Module& module, const qvn::ListedRow& row,
               const AtlasJob& job) {
  const Example& example = job.examples.at(row.name);
  Page page{{row.name, describe_projection(row.name), example.definition}, "", ""};
  std::string why;
  const std::unique_ptr<Projector> projector = Projector::make(host, module, example.definition, why);
  if (projector == nullptr) {
    page.problem = std::string(row.name) + ": the module refused \"" + example.definition + "\": " + why;
    page.svg = text_page(page.heading, {"The module refused this definition: " + why});
    return page;
  }
  // The std::string makes this compare the text, not two pointers.
  if (row.fields[0] != std::string(qvn::kProjectedKind)) {
    page.svg = text_page(page.heading, about(row.fields[0], *projector));
    return page;
  }
  MapDrawing drawing;
  if (!draw_map(*projector, job.land, example, drawing, why)) {
    page.problem = std::string(row.name) + ": " + why;
    page.svg = text_page(page.heading, {"No map: " + why + "."});
    return page;
  }
  page.svg = map_page(page.heading, drawing);
  return page;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing before the test brings out errors still hidden in the buffer; a file that did not
  // open also gives false.
  return static_cast<bool>(out.flush());
}

}  // namespace

std::vector<std::string> make_atlas(qvnhost::Host& host, const qvnhost::Module& module, const AtlasJob& job) {
  // Sized up front so that each worker writes only its own element, without a lock, and the
  // gallery keeps the row order whichever page is done first.
  std::vector<PageHeading> headings(job.rows.size());
  std::vector<std::string> problems;
  std::mutex problems_lock;
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic increment gives each index to one worker. Each worker stops at its first index
    // past the end, so 3 rows and 2 workers leave the counter at 5.
    for (size_t k; (k = next++) < job.rows.size();) {
      const Page page = make_page(host, module, job.rows[k], job);
      headings[k] = page.heading;
      const std::string path = job.folder + "/" + page.heading.id + ".svg";
      const bool written = write_file(path, page.svg);
      // Taken only after the page is made and written, so the slow work runs in parallel; problems
      // therefore come in order of completion.
      std::lock_guard<std::mutex> lock(problems_lock);
      if (!page.problem.empty()) problems.push_back(page.problem);
      if (!written) problems.push_back("cannot write " + path);
    }
  };
  std::vector<std::thread> workers;
  // Counts from 1 because the calling thread works too.
  for (int t = 1; t < job.threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  if (!write_file(job.folder + "/index.html", gallery(headings))) problems.push_back("cannot write index.html");
  return problems;
}

bool write_montage(const AtlasJob& job, const std::string& path) {
  std::vector<std::string> pages;
  for (const qvn::ListedRow& row : job.rows) {
    std::ifstream in(job.folder + "/" + row.name + ".svg", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a page that could not be opened: copying from rdbuf() does not clear the failed
    // state.
    if (!in) return false;
    pages.push_back(text.str());
  }
  return write_file(path, montage(pages, 4));
}

}  // namespace qvnatlas
