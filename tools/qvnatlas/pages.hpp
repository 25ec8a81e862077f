// The atlas's pages as SVG: a map with its caption, or a page of text for an
// identifier that has no map (geographic, geocentric, or a definition the module
// refused), and the gallery that shows them all.
#pragma once

#include <string>
#include <vector>

#include "description.hpp"
#include "map_drawing.hpp"

namespace qvnatlas {

struct PageHeading {
  std::string id;
  Description description;
  std::string definition;
};

std::string map_page(const PageHeading& heading, const MapDrawing& drawing);
std::string text_page(const PageHeading& heading, const std::vector<std::string>& lines);

// index.html: every page as a thumbnail with its caption, linked to the page; only
// relative links, so that it works opened from disk.
std::string gallery(const std::vector<PageHeading>& pages);

// Pages made by map_page and text_page side by side, `columns` a row, as one SVG.
std::string montage(const std::vector<std::string>& pages, int columns);

// Text made safe inside XML and HTML.
std::string escaped(const std::string& text);

}  // namespace qvnatlas
