// The sample definition of each of the module's projection identifiers, one line each in
// data/sample_definitions.txt:
//   identifier  window  definition...
// The atlas draws each sample (the window is the part of the map that its page shows:
// tools/qvnatlas/examples.hpp); the grid of bits converts it in every host state;
// math_sweep and the converter's end-to-end tests take each identifier's keys from it;
// the agreement test holds each against PROJ over the globe, rims included. A key that an identifier needs (geos's +h,
// lsat's +lsat and +path, ob_tran's +o_proj) is written there once.
#pragma once

#include <map>
#include <string>

namespace qvnsamples {

struct SampleDefinition {
  std::string window;      // "-", "box=R[@lon,lat]" or "cap=D@lon,lat"
  std::string definition;  // with the figure it is drawn on
};

// The file of the source tree.
inline const std::string kSampleDefinitionsFile = QVN_SAMPLE_DEFINITIONS_FILE;

// The samples by identifier, or an empty map and the reason in `error` (the file
// unreadable, a line without its three fields, an identifier given twice).
std::map<std::string, SampleDefinition> read_sample_definitions(const std::string& path, std::string& error);

// The definition without the keys of its figure and datum (+R, +ellps, +a, +b, +rf, +f,
// +es, +e, +datum, +towgs84), for a caller that puts a figure of its own.
std::string without_figure(const std::string& definition);

}  // namespace qvnsamples
