// The end of a coordinate-system object, which the module leaves to the host: the
// host blocks it holds (the record, its entries and, once built, its grid list with one
// block per grid record), and the one way that tests, fuzzers and the converter end
// one.
#pragma once

#include <vector>

#include "qvncart_host.hpp"

namespace qvnhost {

class Host;

inline std::vector<const void*> object_blocks(const qvn::CoordSystem* cs) {
  std::vector<const void*> blocks{cs};
  for (const qvn::ParamEntry* e = cs->params; e != nullptr; e = e->next) blocks.push_back(e);
  if (cs->grid_list != nullptr) {
    blocks.push_back(cs->grid_list);
    for (int32_t i = 0; i < cs->grid_count; ++i) blocks.push_back(cs->grid_list[i]);
  }
  return blocks;
}

// The object's release operation gives back its PROJ objects and its record; every
// other block goes back through the host's memory services.
void end_object(Host& host, qvn::CoordSystem* cs);

}  // namespace qvnhost
