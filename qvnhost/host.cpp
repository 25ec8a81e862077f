// Host construction, its tables and records, accounting and the call record.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "host_impl.hpp"

namespace qvnhost {

// Holds at most one host: the constructor claims it only when it is null, and the destructor
// empties it again.
std::atomic<Host::Impl*> g_live_host{nullptr};

// Writes one prefixed line to stderr and aborts, so callers need no error path after it.
void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::fputs("qvnhost: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
  std::abort();
}

namespace {

// C-locale classes: 1 upper, 2 lower, 4 digit, 8 space, 16 punctuation.
uint8_t c_locale_class(int c) {
  // The ranges are spelled out instead of calling isupper and its kin, whose answers follow the
  // process locale.
  if (c >= 'A' && c <= 'Z') return qvn::kClassUpper;
  if (c >= 'a' && c <= 'z') return qvn::kClassLower;
  if (c >= '0' && c <= '9') return qvn::kClassDigit;
  if (c == ' ' || (c >= '\t' && c <= '\r')) return qvn::kClassSpace;
  // Letters and digits have already returned, so what is left between '!' and '~' is punctuation.
  // Other control characters, 0x7F and 128 to 255 fall through to 0.
  if (c > ' ' && c < 0x7F) return qvn::kClassPunct;
  return 0;
}

uint32_t next_number_format() {
  static std::atomic<uint32_t> serial{0};
  return 0x4E460000u + ++serial;  // distinct per host, so a stale handle shows
}

}  // namespace

// Wires the context to tables and records inside this same Impl, so an Impl must stay at one
// address for its whole life; Host keeps it on the heap.
Host::Impl::Impl() {
  for (int b = 0; b < 256; ++b) {
    // Identity mapping: each byte translates to itself until a caller edits the table.
    translation_table[b] = static_cast<uint8_t>(b);
    char_class[b] = c_locale_class(b);
  }
  number_format.number_format = next_number_format();
  messages = default_messages();
  // Only vectors 0 and 30 get a routine table here; the other entries stay null.
  vector_table[0] = vector0;
  vector_table[30] = vector30;
  context.vectors = vector_table;
  context.usage_flags = usage_flags;
  context.number_format = &number_format;
  context.memory = &memory.services;
  context.translation_table = translation_table;
  context.char_class = char_class;
  context.translation_mode = nullptr;
  // Only the address is taken here; install_raise_chain fills the chain later, in the Host
  // constructor.
  context.raise_chain = &raise_first;
}

void Host::Impl::record(Call call) {
  std::lock_guard lock(mutex);
  calls.push_back(std::move(call));
}

// The module serves one host context at a time (each mcn_main re-points it), so a
// second host alive beside the first would have its calls and memory taken by the
// other: it is refused like every other misuse of this host.
Host::Host() : impl_(std::make_unique<Impl>()) {
  // Impl reads the switch through this pointer, so a change to the host's record_calls applies
  // without copying it over.
  impl_->record_calls = &record_calls;
  install_routines(*impl_);
  install_memory_services(*impl_);
  install_raise_chain(*impl_);
  // The exchange succeeds only if the slot still holds null, so of two hosts built at once just
  // one gets it. It comes after the install calls, so a host is published fully set up.
  Host::Impl* none = nullptr;
  if (!g_live_host.compare_exchange_strong(none, impl_.get()))
    fail("a second host while one is alive: the module serves one host context at a time");
}

Host::~Host() {
  g_live_host.store(nullptr);
  // The host's memory services own the end of every block still live.
  for (auto& [block, size] : impl_->blocks) std::free(const_cast<void*>(block));
}

qvn::HostContext* Host::context() { return &impl_->context; }

size_t Host::live_blocks() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->blocks.size();
}
size_t Host::live_bytes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->live_bytes;
}
uint64_t Host::allocation_count() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->allocations;
}
// Counts from now: after 5 allocations, n = 2 stores 7 as the absolute number that fails, and n =
// 0 cancels a planned failure.
void Host::fail_allocation_at(uint64_t n) {
  std::lock_guard lock(impl_->mutex);
  impl_->fail_at = n == 0 ? 0 : impl_->allocations + n;
}
// True only for the exact start address of a live block, not for an address inside one.
bool Host::owns_block(const void* block) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->blocks.count(block) != 0;
}

// Returns a copy made under the lock, so the caller can walk it while new calls are being
// recorded.
std::vector<Call> Host::calls() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->calls;
}
std::vector<Call> Host::calls_to(qvn::RoutineId id) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<Call> out;
  for (const Call& c : impl_->calls)
    if (c.vector == id.vector && c.routine == id.routine) out.push_back(c);
  return out;
}
void Host::clear_calls() {
  std::lock_guard lock(impl_->mutex);
  impl_->calls.clear();
}

void Host::set_message(int32_t number, std::string text) {
  std::lock_guard lock(impl_->mutex);
  impl_->messages[number] = std::move(text);
}
std::string Host::message(int32_t number) const {
  std::lock_guard lock(impl_->mutex);
  // find leaves the map unchanged for an unknown number, which reads as an empty string.
  auto it = impl_->messages.find(number);
  return it == impl_->messages.end() ? std::string() : it->second;
}

uint8_t* Host::usage_flags() { return impl_->usage_flags; }
uint8_t* Host::translation_table() { return impl_->translation_table; }
uint8_t* Host::char_class_table() { return impl_->char_class; }
// Passing false is not the same as clear_translation_mode: the context then points to a record
// holding 0, instead of holding a null pointer.
void Host::set_translation_mode(bool use_host_routine) {
  impl_->translation_mode.use_host_routine = use_host_routine ? 1 : 0;
  impl_->context.translation_mode = &impl_->translation_mode;
}
void Host::clear_translation_mode() { impl_->context.translation_mode = nullptr; }
uint32_t Host::number_format_handle() const { return impl_->number_format.number_format; }

// The numbers are not checked: the vector must have a table, and the routine must be below
// kRoutinesPerVector in the two built here.
qvn::HostRoutine Host::routine(qvn::RoutineId id) const {
  return impl_->vector_table[id.vector][id.routine];
}
// Writes to the table the context itself points to. To put the old routine back later, fetch it
// with routine() first.
void Host::set_routine(qvn::RoutineId id, qvn::HostRoutine routine) {
  impl_->vector_table[id.vector][id.routine] = routine;
}

}  // namespace qvnhost
