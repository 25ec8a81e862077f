// Inner state of the Host, shared by the files of qvnhost. One host lives at a time,
// so the routines in its vectors and its raise routine reach it as the live host.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "qvnhost.hpp"

namespace qvnhost {

inline constexpr int kVectorCount = 256;      // one usage flag per vector
inline constexpr int kRoutinesPerVector = 400;

// Memory-services record followed by its owner, so the routines find the host
// from the record address the module hands them.
struct OwnedMemoryServices {
  qvn::MemoryServices services;
  Host::Impl* owner;
};

struct Host::Impl {
  Impl();

  qvn::HostContext context{};
  uint8_t usage_flags[kVectorCount]{};
  uint8_t translation_table[256]{};
  uint8_t char_class[256]{};
  qvn::NumberFormatHolder number_format{};
  qvn::TranslationMode translation_mode{};
  OwnedMemoryServices memory{};
  qvn::HostRaise raise_cell = nullptr;
  qvn::RaiseSecond raise_second{};
  qvn::RaiseFirst raise_first{};
  qvn::HostVector vector_table[kVectorCount]{};
  qvn::HostRoutine vector0[kRoutinesPerVector]{};
  qvn::HostRoutine vector30[kRoutinesPerVector]{};
  const bool* record_calls = nullptr;  // the owner's switch

  mutable std::mutex mutex;  // guards everything below
  std::map<const void*, size_t> blocks;
  size_t live_bytes = 0;
  uint64_t allocations = 0;
  uint64_t fail_at = 0;  // absolute allocation number that fails; 0 = none
  std::vector<Call> calls;
  std::map<int32_t, std::string> messages;

  bool recording() const { return *record_calls; }
  void record(Call call);

  // The work of each routine, after its entry has checked its numbers.
#define QVN_HOST_ROUTINE_WORK(id, name, vector, routine, params, args) int32_t name params;
  QVN_HOST_ROUTINES(QVN_HOST_ROUTINE_WORK)
#undef QVN_HOST_ROUTINE_WORK
  void* allocate(uint32_t size, uint32_t flags);
  void release(void* block, uint32_t zero, uint32_t four);
  [[noreturn]] void raise(uint32_t code, uint32_t zero, uint32_t argc, const uint32_t* argv);
};

// The host alive in the process, or null.
extern std::atomic<Host::Impl*> g_live_host;

// The fillers of a host's vectors, memory-services record and raise chain.
void install_routines(Host::Impl& impl);
void install_memory_services(Host::Impl& impl);
void install_raise_chain(Host::Impl& impl);

// Default texts of message set 275 (messages.cpp).
const std::map<int32_t, std::string>& default_messages();

// Longest decimal number at the start of text[0..count); characters used, 0 for none.
int32_t scan_decimal(const char* text, int32_t count);

[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qvnhost
