/*
 * Reads the sample file line by line into a map by identifier, stopping at the first bad line, and
 * strips figure and datum keys from a definition word by word.
 */
#include "sample_definitions.hpp"

#include <fstream>
#include <sstream>

namespace qvnsamples {
namespace {

constexpr const char* kFigureKeys[] = {"R", "ellps", "a", "b", "rf", "f", "es", "e", "datum", "towgs84"};

}  // namespace

std::map<std::string, SampleDefinition> read_sample_definitions(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return {};
  }
  std::map<std::string, SampleDefinition> samples;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    std::string id;
    // Blank lines and # comments are skipped but still counted, so error messages name the right
    // line.
    if (!(fields >> id) || id[0] == '#') continue;
    SampleDefinition sample;
    // The definition is the rest of the line, inner spaces included.
    std::getline(fields >> sample.window >> std::ws, sample.definition);
    if (!fields || sample.definition.empty() || !samples.emplace(id, sample).second) {
      error = path + ":" + std::to_string(number) + ": expected \"identifier window definition\" with a new identifier";
      return {};
    }
  }
  return samples;
}

std::string without_figure(const std::string& definition) {
  std::istringstream words(definition);
  std::string word, kept;
  while (words >> word) {
    const size_t from = word[0] == '+' ? 1 : 0;
    // "+R=6370997" gives "R"; a word without '=' is taken whole, less its '+'.
    const std::string key = word.substr(from, word.find('=') - from);
    bool figure = false;
    for (const char* k : kFigureKeys) figure = figure || key == k;
    if (!figure) kept += (kept.empty() ? "" : " ") + word;
  }
  return kept;
}

}  // namespace qvnsamples
