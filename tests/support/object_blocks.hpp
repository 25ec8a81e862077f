// The host blocks a coordinate-system object holds: the record, its entries and, once
// built, its grid list with one block per record. Shared by the tests and the fuzzers.
#pragma once

#include <vector>

#include "definitions/coord_system.hpp"

namespace qvntest {

inline std::vector<const void*> object_blocks(const qvn::CoordSystem* cs) {
  std::vector<const void*> blocks{cs};
  for (const qvn::ParamEntry* e = cs->params; e != nullptr; e = e->next) blocks.push_back(e);
  if (cs->grid_list != nullptr) {
    blocks.push_back(cs->grid_list);
    for (int32_t i = 0; i < cs->grid_count; ++i) blocks.push_back(cs->grid_list[i]);
  }
  return blocks;
}

}  // namespace qvntest
