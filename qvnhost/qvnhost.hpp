// qvnhost: a small host of our own for the qvncart module. It builds a host context
// with every field the module reads, host vectors 0 and 30 with the routines the
// module calls, accounted memory services with failure injection, the character
// tables, a message store for message set 275 and a raise routine that hands control
// back to the host's caller. Every call the module makes is recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvncart_host.hpp"

namespace qvnhost {

// One recorded call of a host routine (vector routines, memory, raise). Memory calls
// record (record, size, flags, returned address) and (record, address, 0, 4); a raise
// records (code, 0, count, the exception arguments...); the number reader records
// (request, count, text address, characters used: 0 when it read no number) and the
// count characters it was given.
struct Call {
  uint32_t vector = 0;   // as the bridge delivered it (memory calls: kMemoryVector)
  uint32_t routine = 0;
  std::vector<int64_t> args;  // integer arguments in order (addresses as numbers)
  std::string text;           // the text argument where the routine has one
};
inline constexpr uint32_t kMemoryVector = 0xFFFF;  // pseudo vector of memory calls
inline constexpr uint32_t kAllocRoutine = 0, kFreeRoutine = 1;
inline constexpr uint32_t kRaiseVector = 0xFFFE;

struct RaiseEvent {
  uint32_t code = 0;
  std::vector<uint32_t> args;
};

// One host lives in a process at a time: the module serves one host context at a time
// (each mcn_main re-points it), so a second Host made while one is alive is refused and
// the process stops with a message, like every misuse of this host. Once a host has
// ended another may be made. Accounting and the call record are safe to use from
// several threads.
class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  qvn::HostContext* context();

  // Memory accounting. A release of a block this host did not hand out aborts.
  size_t live_blocks() const;
  size_t live_bytes() const;
  uint64_t allocation_count() const;          // allocations made so far
  void fail_allocation_at(uint64_t n);        // the nth allocation from now fails (1 = next); 0 = never
  bool owns_block(const void* block) const;

  // Call record.
  std::vector<Call> calls() const;
  std::vector<Call> calls_to(qvn::RoutineId id) const;
  void clear_calls();
  bool record_calls = true;  // false: record nothing (set before threads start)

  // Messages of set 275: the texts of the error table (QVN_ERROR_CODES) and the datum
  // definitions 275..284. This host keeps no projection descriptions: a description
  // number names a message of another set, and 141 and 189 of this one are error texts.
  void set_message(int32_t number, std::string text);
  std::string message(int32_t number) const;

  // Tables and records the module reads through the context.
  uint8_t* usage_flags();                 // 256 bytes
  uint8_t* translation_table();           // 256 bytes, identity by default
  uint8_t* char_class_table();            // 256 bytes, C-locale classes
  void set_translation_mode(bool use_host_routine);  // adds the mode record
  void clear_translation_mode();                     // null record
  uint32_t number_format_handle() const;

  // The routine in a vector entry, and a replacement for it (tests use this to see
  // results handed through unchanged). Replacements are QVN_BRIDGE_ABI functions.
  qvn::HostRoutine routine(qvn::RoutineId id) const;
  void set_routine(qvn::RoutineId id, qvn::HostRoutine routine);

  // Runs f; when the module calls the raise routine, control jumps back here (frames
  // of f are left without their destructors running), the event goes to *raised and
  // the result is true. Without a raise the result is false.
  bool run_guarded(const std::function<void()>& f, RaiseEvent* raised = nullptr);

  struct Impl;
 private:
  std::unique_ptr<Impl> impl_;
};

// The host number reader's reading of text[0..count): the characters it takes (0 when
// they hold no number it can give) and, when it takes some, their value in *value.
int32_t read_number(const char* text, int32_t count, double* value);

// The loaded module: qvncart.so opened, mcn_main called with a host's context,
// image record -> descriptor list -> descriptor -> filler followed to the method table.
class Module {
 public:
  // Empty pointer and a message in *why when the module cannot be loaded.
  static std::unique_ptr<Module> load(Host& host, const std::string& path = QVNCART_SO,
                                      std::string* why = nullptr);
  ~Module();

  qvn::CoordSystem* create(const char* definition, int32_t* error) const;
  int32_t transform(qvn::CoordSystem* src, qvn::CoordSystem* dst, int32_t count, int32_t stride,
                    double* x, double* y, double* z) const;
  void release() const;

  const qvn::MethodTable& methods() const { return methods_; }
  const void* image_information() const { return image_; }
  int32_t version(void* area) const;            // tkvercn1
  const void* mcn_main(qvn::HostContext* ctx) const;  // calls mcn_main again
  void* export_address(const char* name) const;       // another export of the file, or null

 private:
  Module() = default;
  void* handle_ = nullptr;
  const void* image_ = nullptr;
  qvn::MethodTable methods_{};
  qvn::ModuleMain mcn_main_ = nullptr;
  qvn::ModuleVersion tkvercn1_ = nullptr;
};

}  // namespace qvnhost
