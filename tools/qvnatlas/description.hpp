// What PROJ says of a projection identifier: the name on the first line of its
// description and the kind of projection on the second ("Conic Sph&Ell").
#pragma once

#include <string>

namespace qvnatlas {

struct Description {
  std::string name, kind;  // "" where PROJ has none
};

Description describe_projection(const char* id);

}  // namespace qvnatlas
