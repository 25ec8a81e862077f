// The host's memory services: zero-filled blocks, accounting of live blocks and
// bytes, a hard stop on a release the host cannot account for, and failure injection.
#include <cstdlib>

#include "host_impl.hpp"

namespace qvnhost {
namespace {

int64_t as_number(const void* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)); }

// Holds only while self is the services member at the very start of an OwnedMemoryServices.
Host::Impl& owner_of(qvn::MemoryServices* self) {
  return *reinterpret_cast<OwnedMemoryServices*>(self)->owner;
}

void* host_allocate(qvn::MemoryServices* self, uint32_t size, uint32_t flags) {
  return owner_of(self).allocate(size, flags);
}

void host_free(qvn::MemoryServices* self, void* block, uint32_t zero, uint32_t four) {
  owner_of(self).release(block, zero, four);
}

}  // namespace

void install_memory_services(Host::Impl& impl) {
  impl.memory.services.allocate = &host_allocate;
  impl.memory.services.free = &host_free;
  impl.memory.owner = &impl;
}

void* Host::Impl::allocate(uint32_t size, uint32_t flags) {
  if (flags != qvn::kAllocFlags) fail("allocation of %u bytes with flags %#x, not 0x2006", size, flags);
  void* block = nullptr;
  {
    std::lock_guard lock(mutex);
    // Counted before the comparison, so a refused attempt uses up its number: with allocations at
    // 2 and fail_at 3, this call returns null and the next one goes through.
    ++allocations;
    if (allocations != fail_at) {
      block = std::calloc(1, size == 0 ? 1 : size);  // a distinct block even for 0 bytes
      if (block == nullptr) fail("out of memory for %u bytes", size);
      // The requested size is kept, so a 0-byte request adds a live block but no live bytes.
      blocks.emplace(block, size);
      live_bytes += size;
    }
  }
  // An injected failure is recorded too, with 0 as its address.
  if (recording()) record({kMemoryVector, kAllocRoutine, {as_number(&memory.services), size, flags, as_number(block)}, {}});
  return block;
}

void Host::Impl::release(void* block, uint32_t zero, uint32_t four) {
  // Recorded ahead of the checks, so a refused release is already in the record.
  if (recording()) record({kMemoryVector, kFreeRoutine, {as_number(&memory.services), as_number(block), zero, four}, {}});
  if (zero != 0 || four != 4) fail("release of %p with the words %u, %u, not 0, 4", block, zero, four);
  // Lookup, erase and free share one lock, so two threads releasing the same block cannot both
  // find it.
  std::lock_guard lock(mutex);
  auto it = blocks.find(block);
  if (it == blocks.end()) fail("release of %p, which this host did not allocate (or already released)", block);
  live_bytes -= it->second;
  blocks.erase(it);
  std::free(block);
}

}  // namespace qvnhost
