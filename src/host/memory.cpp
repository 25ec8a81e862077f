#include "host/memory.hpp"

#include "host/host_abi.hpp"
#include "module/module_state.hpp"

namespace qvn {

void* memory_allocate(uint32_t size) {
  MemoryServices* services = g_module_state.host->memory;
  return services->allocate(services, size, kAllocFlags);
}

void memory_release(void* block) {
  MemoryServices* services = g_module_state.host->memory;
  services->free(services, block, 0, 4);
}

}  // namespace qvn
