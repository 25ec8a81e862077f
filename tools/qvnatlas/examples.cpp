/*
 * Turns the shared sample definitions into the atlas's examples, parsing each window text into a
 * kind, a size and an optional point; one malformed window empties the whole result and sets the
 * error.
 */
#include "examples.hpp"

#include <cstdlib>

#include "sample_definitions.hpp"

namespace qvnatlas {
namespace {

// "-", "box=R", "box=R@lon,lat" or "cap=D@lon,lat".
bool read_window(const std::string& text, Example& example) {
  if (text == "-") return true;
  const struct {
    const char* prefix;
    Example::Window window;
  } kinds[] = {{"box=", Example::Window::kBox}, {"cap=", Example::Window::kCap}};
  const char* p = nullptr;
  // The 4 is the length of both prefixes, so a new kind needs a four-character prefix too.
  for (const auto& kind : kinds)
    if (text.rfind(kind.prefix, 0) == 0) p = text.c_str() + 4, example.window = kind.window;
  if (p == nullptr) return false;
  char* end = nullptr;
  example.size = std::strtod(p, &end);
  // Written as a negated comparison so that a NaN size is refused along with zero and negatives.
  if (end == p || !(example.size > 0)) return false;
  // "box=2" may end here, leaving at_point false; "cap=30" is refused because a cap needs its
  // point.
  if (*end == '\0') return example.window == Example::Window::kBox;
  if (*end != '@') return false;
  example.at_point = true;
  const char* lon = end + 1;
  example.point.lon = std::strtod(lon, &end);
  if (end == lon || *end != ',') return false;
  const char* lat = end + 1;
  example.point.lat = std::strtod(lat, &end);
  return end != lat && *end == '\0';
}

}  // namespace

std::map<std::string, Example> read_examples(const std::string& path, std::string& error) {
  std::map<std::string, Example> examples;
  for (const auto& [id, sample] : qvnsamples::read_sample_definitions(path, error)) {
    Example example;
    example.definition = sample.definition;
    if (!read_window(sample.window, example)) {
      error = path + ": the window \"" + sample.window + "\" of " + id + " is none of -, box=R[@lon,lat], cap=D@lon,lat";
      return {};
    }
    examples.emplace(id, example);
  }
  return examples;
}

}  // namespace qvnatlas
