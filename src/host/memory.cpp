#include "host/memory.hpp"

#include "qvncart_host.hpp"
#include "host/host_state.hpp"

namespace qvn {

void* memory_allocate(uint32_t size) {
  MemoryServices* services = host_context()->memory;
  return services->allocate(services, size, kAllocFlags);
}

void memory_release(void* block) {
  MemoryServices* services = host_context()->memory;
  services->free(services, block, 0, 4);
}

}  // namespace qvn
