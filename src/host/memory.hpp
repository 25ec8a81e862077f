// The module's two memory operations, on the host's memory services. Blocks come
// zero-filled from the host; the module never uses the platform allocator.
#pragma once

#include <cstdint>

namespace qvn {

void* memory_allocate(uint32_t size);
void memory_release(void* block);

}  // namespace qvn
