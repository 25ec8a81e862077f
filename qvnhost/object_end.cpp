/*
 * Ends an object through its own release, then frees its remaining blocks.
 */
#include "object_end.hpp"

#include "qvnhost.hpp"

namespace qvnhost {

void end_object(Host& host, qvn::CoordSystem* cs) {
  if (cs == nullptr) return;
  // Gathered before release, which gives back the record that leads to them.
  const std::vector<const void*> blocks = object_blocks(cs);
  cs->release(cs);
  qvn::MemoryServices* memory = host.context()->memory;
  for (size_t i = 1; i < blocks.size(); ++i) memory->free(memory, const_cast<void*>(blocks[i]), 0, 4);
}

}  // namespace qvnhost
