// The routines of host vectors 0 and 30. Each reaches the live host, checks that the
// bridge delivered the numbers of the entry it sits in, then records the call and does
// its job.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "host_impl.hpp"

namespace qvnhost {
namespace {

using qvn::RoutineId;

Host::Impl& live_host() {
  Host::Impl* impl = g_live_host.load();
  if (impl == nullptr) fail("host routine called while no host is alive");
  return *impl;
}

void check_numbers(RoutineId expected, uint32_t vector, uint32_t routine) {
  if (vector != expected.vector || routine != expected.routine)
    fail("routine %u/%u reached with the numbers %u/%u", expected.vector, expected.routine, vector,
         routine);
}

// Each routine's entry, made from the module's routine table: the signature is the
// table's, so the bridge and this host agree on it by construction.
#define QVN_EXPAND(...) __VA_ARGS__
struct Routines {
#define QVN_HOST_ENTRY(id, name, vector, routine, params, args)     \
  static int32_t QVN_BRIDGE_ABI name QVN_WITH_NUMBERS params {       \
    check_numbers(qvn::id, vector_number, routine_number);          \
    return live_host().name(QVN_EXPAND args);                       \
  }                                                                 \
  static_assert(std::is_same_v<decltype(&name), qvn::routine_entry::name>);
  QVN_HOST_ROUTINES(QVN_HOST_ENTRY)
#undef QVN_HOST_ENTRY
};

// Every other entry: the module asked for a routine this host does not offer.
int32_t QVN_BRIDGE_ABI unexpected(uint32_t vector, uint32_t routine) {
  fail("the module called host routine %u/%u, which this host does not offer", vector, routine);
}

template <typename F>
qvn::HostRoutine erase(F f) {
  return reinterpret_cast<qvn::HostRoutine>(f);
}

// Where each routine of the table sits: (vector, routine), in table order.
constexpr qvn::RoutineId kRoutineIds[] = {
#define QVN_ROUTINE_PLACE(id, name, vector, routine, params, args) qvn::id,
    QVN_HOST_ROUTINES(QVN_ROUTINE_PLACE)
#undef QVN_ROUTINE_PLACE
};
constexpr size_t kHostRoutineCount = std::size(kRoutineIds);

}  // namespace

void install_routines(Host::Impl& impl) {
  static const std::array<qvn::HostRoutine, kHostRoutineCount> entries = {
#define QVN_ERASED_ENTRY(id, name, vector, routine, params, args) erase(&Routines::name),
      QVN_HOST_ROUTINES(QVN_ERASED_ENTRY)
#undef QVN_ERASED_ENTRY
  };
  for (auto& entry : impl.vector0) entry = erase(&unexpected);
  for (auto& entry : impl.vector30) entry = erase(&unexpected);
  for (size_t i = 0; i < kHostRoutineCount; ++i) {
    const qvn::RoutineId id = kRoutineIds[i];
    impl.vector_table[id.vector][id.routine] = entries[i];
  }
}

int32_t Host::Impl::translate(char* text, int32_t length) {
  if (recording()) record({qvn::kTranslate.vector, qvn::kTranslate.routine,
          {static_cast<int64_t>(reinterpret_cast<uintptr_t>(text)), length},
          std::string(text, length > 0 ? length : 0)});
  // This host's own text encoding is the module's: nothing to change.
  return 0;
}

int32_t Host::Impl::internal_error(int32_t number, int32_t zero) {
  if (recording()) record({qvn::kInternalError.vector, qvn::kInternalError.routine, {number, zero}, {}});
  return 0;
}

int32_t Host::Impl::error_report(int32_t set, int32_t message) {
  if (recording()) record({qvn::kErrorReport.vector, qvn::kErrorReport.routine, {set, message}, {}});
  return 0;
}

int32_t Host::Impl::message_fetch(char* area, int32_t capacity, int32_t set, int32_t message) {
  std::string text;
  if (set == static_cast<int32_t>(qvn::kMessageSet)) {
    std::lock_guard lock(mutex);
    auto it = messages.find(message);
    if (it != messages.end()) text = it->second;
  }
  if (recording()) record({qvn::kMessageFetch.vector, qvn::kMessageFetch.routine,
          {static_cast<int64_t>(reinterpret_cast<uintptr_t>(area)), capacity, set, message},
          text});
  // The caller places the NUL at the returned length: keep it below the capacity.
  const int32_t length =
      capacity <= 0 ? 0 : std::min<int32_t>(static_cast<int32_t>(text.size()), capacity - 1);
  std::memcpy(area, text.data(), length);
  return length;
}

int32_t Host::Impl::format(char* area, int32_t size, const char* format_text, int32_t value) {
  if (recording()) record({qvn::kFormat.vector, qvn::kFormat.routine,
          {static_cast<int64_t>(reinterpret_cast<uintptr_t>(area)), size, value}, format_text});
  // Only %d (the one integer) and %% are conversions; the text is never handed to printf.
  std::string out;
  for (const char* p = format_text; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      out += std::to_string(value);
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
  if (size <= 0) return 0;
  const int32_t length = std::min<int32_t>(static_cast<int32_t>(out.size()), size - 1);
  std::memcpy(area, out.data(), length);
  area[length] = '\0';
  return length;
}

}  // namespace qvnhost
