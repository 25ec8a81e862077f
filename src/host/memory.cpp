/*
 * Forwards block requests to the host's memory services, looked up through the stored context on
 * each call, so store_host must have run first.
 */
#include "host/memory.hpp"

#include "qvncart_host.hpp"
#include "host/float_state.hpp"
#include "host/host_state.hpp"

namespace qvn {

void* memory_allocate(uint32_t size) {
  MemoryServices* services = host_context()->memory;
  const HostFloatState host_state;
  return services->allocate(services, size, kAllocFlags);
}

void memory_release(void* block) {
  MemoryServices* services = host_context()->memory;
  const HostFloatState host_state;
  services->free(services, block, 0, 4);
}

}  // namespace qvn
