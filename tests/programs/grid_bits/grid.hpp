// The grid that the program converts: every identifier of the module's projection
// table with its example definition on each figure, the agreement definitions, and
// the points of each definition, forward and inverse.
#pragma once

#include <string>
#include <vector>

#include "support/agreement_definitions.hpp"

namespace gridbits {

struct Definition {
  std::string label;                              // the identifier and the figure, or "agreement" and the row
  std::string projected;                          // the definition converted to and from
  std::string geographic;                         // the geographic definition on the other side
  const qvntest::Agreement* agreement = nullptr;  // the row whose points it takes
};

// The identifiers' sample definitions are read from the file of them, each put on
// the grid's figures; an empty result means the file could not be read.
std::vector<Definition> grid_definitions(const std::string& samples_file);

struct Point {
  double x, y, z;
};

// The host computes the points in its own arithmetic (qvnhost::HostArithmetic), so
// that they are the same bits in every state the module is called in.
// Geographic points (radians): the agreement row's points, or else the world grid;
// then the rims round the central meridian lon_0 (radians) and the points beyond them.
std::vector<Point> forward_points(const Definition& definition, double lon_0);
// Projected points: the images of the forward points, a plane grid out to four times
// the semi-major axis a (in the definition's units through from_meter) and the points
// beyond it.
std::vector<Point> inverse_points(const std::vector<Point>& images, double a, double from_meter);

}  // namespace gridbits
