// The whole atlas, made by the program from the tree's example definitions, opened
// from disk in headless Chromium: every image of the gallery loads and the
// screenshot shows the gallery, not an empty page.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "support/chromium_page.hpp"
#include "qvncart_tables.hpp"
#include "support/png_image.hpp"
#include "support/qvnatlas_run.hpp"

namespace {

// Images in the page, those fetched and decoded, and the page's load time (ms).
constexpr const char* kImageCount =
    "(() => { const images = [...document.images];"
    " const loaded = images.filter(i => i.complete && i.naturalWidth > 0).length;"
    " const timing = performance.getEntriesByType('navigation')[0];"
    " return images.length + ' ' + loaded + ' ' + Math.round(timing.loadEventStart); })()";

TEST(QvnatlasGallery, EveryImageLoadsInChromium) {
  const size_t identifiers = qvn::listed_rows(qvn::NamedTable::kProjections);

  const auto started = std::chrono::steady_clock::now();
  const auto run = qvntest::run_atlas("browser", {}, {});
  const double atlas_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const int width = 1280, height = 1000;
  const auto opened = std::chrono::steady_clock::now();
  std::istringstream counts;
  std::string png;
  try {
    qvntest::ChromiumPage page(run.folder + "/chromium-profile", run.folder + "/chromium.log", width, height);
    page.open("file://" + std::filesystem::absolute(run.folder + "/index.html").string());
    counts.str(page.evaluate(kImageCount));
    png = page.screenshot();
  } catch (const std::exception& e) {
    FAIL() << "headless Chromium: " << e.what() << " (log: " << run.folder << "/chromium.log)";
  }
  const double browser_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
  size_t images = 0, loaded = 0, load_ms = 0;
  counts >> images >> loaded >> load_ms;
  EXPECT_EQ(images, identifiers);
  EXPECT_EQ(loaded, images);

  // Not blank: much of the screenshot differs from its most common colour (the
  // page's background), in many colours (maps, not a flat error page).
  const qvntest::PngImage shot = qvntest::read_png(png);
  ASSERT_EQ(shot.width, static_cast<uint32_t>(width));
  ASSERT_EQ(shot.height, static_cast<uint32_t>(height));
  std::map<uint32_t, size_t> colours;
  for (const uint32_t p : shot.pixels) ++colours[p];
  size_t background = 0;
  for (const auto& [colour, n] : colours) background = std::max(background, n);
  const double covered = 1 - double(background) / shot.pixels.size();
  EXPECT_GT(covered, 0.3);
  EXPECT_GT(colours.size(), 500u);

  std::printf("atlas: %zu pages in %.1f s; Chromium: %zu of %zu images loaded, load event at %zu ms, "
              "%.1f s with start and screenshot; screenshot %ux%u, %.0f%% off the background, %zu colours\n",
              identifiers, atlas_seconds, loaded, images, load_ms, browser_seconds, shot.width, shot.height,
              100 * covered, colours.size());
  std::filesystem::remove_all(run.folder + "/chromium-profile");
}

}  // namespace
