/*
 * Reads the example file line by line into a map keyed by identifier. Each line is split into
 * identifier, window and definition, and the window text is parsed strictly, down to its last
 * character. The first bad line ends the reading and discards what was gathered.
 */
#include "examples.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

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
  for (const auto& kind : kinds)
    if (text.rfind(kind.prefix, 0) == 0) p = text.c_str() + 4, example.window = kind.window;
  if (p == nullptr) return false;
  char* end = nullptr;
  example.size = std::strtod(p, &end);
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (end == p || !(example.size > 0)) return false;
  // A box may end after its size, but a cap needs a point.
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
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return {};
  }
  std::map<std::string, Example> examples;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    std::string id, window;
    if (!(fields >> id) || id[0] == '#') continue;
    Example example;
    std::getline(fields >> window >> std::ws, example.definition);
    // An emptied definition sends every malformed line to the one error below.
    if (!fields || !read_window(window, example)) example.definition.clear();
    if (example.definition.empty() || !examples.emplace(id, example).second) {
      error = path + ":" + std::to_string(number) + ": expected \"identifier window definition\" with a new identifier";
      return {};
    }
  }
  return examples;
}

}  // namespace qvnatlas
