// The routines of host vectors 0 and 30. Each slot has its own instances, so a
// routine knows its host; each checks that the bridge delivered the numbers of the
// entry it sits in, then records the call and does its job.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "host_impl.hpp"

namespace qvnhost {
namespace {

using qvn::RoutineId;

Host::Impl& host_of(int slot) {
  Host::Impl* impl = g_slots[slot].load();
  if (impl == nullptr || reinterpret_cast<uintptr_t>(impl) == 1) fail("routine of slot %d called after its host ended", slot);
  return *impl;
}

void check_numbers(RoutineId expected, uint32_t vector, uint32_t routine) {
  if (vector != expected.vector || routine != expected.routine)
    fail("routine %u/%u reached with the numbers %u/%u", expected.vector, expected.routine, vector,
         routine);
}

template <int S>
struct Routines {
  static int32_t QVN_BRIDGE_ABI number_reader(uint32_t v, uint32_t r, qvn::NumberRequest* request) {
    check_numbers(qvn::kNumberReader, v, r);
    return host_of(S).number_reader(request);
  }
  static int32_t QVN_BRIDGE_ABI translate(uint32_t v, uint32_t r, char* text, int32_t length) {
    check_numbers(qvn::kTranslate, v, r);
    return host_of(S).translate(text, length);
  }
  static int32_t QVN_BRIDGE_ABI internal_error(uint32_t v, uint32_t r, int32_t number, int32_t zero) {
    check_numbers(qvn::kInternalError, v, r);
    return host_of(S).internal_error(number, zero);
  }
  static int32_t QVN_BRIDGE_ABI error_report(uint32_t v, uint32_t r, int32_t set, int32_t message) {
    check_numbers(qvn::kErrorReport, v, r);
    return host_of(S).error_report(set, message);
  }
  static int32_t QVN_BRIDGE_ABI message_fetch(uint32_t v, uint32_t r, char* area, int32_t capacity,
                                              int32_t set, int32_t message) {
    check_numbers(qvn::kMessageFetch, v, r);
    return host_of(S).message_fetch(area, capacity, set, message);
  }
  static int32_t QVN_BRIDGE_ABI format(uint32_t v, uint32_t r, char* area, int32_t size,
                                       const char* format_text, int32_t value) {
    check_numbers(qvn::kFormat, v, r);
    return host_of(S).format(area, size, format_text, value);
  }
};

// Every other entry: the module asked for a routine this host does not offer.
int32_t QVN_BRIDGE_ABI unexpected(uint32_t vector, uint32_t routine) {
  fail("the module called host routine %u/%u, which this host does not offer", vector, routine);
}

template <typename F>
qvn::HostRoutine erase(F f) {
  return reinterpret_cast<qvn::HostRoutine>(f);
}

struct RoutineSet {
  qvn::HostRoutine number_reader, translate, internal_error, error_report, message_fetch, format;
};

template <int... S>
constexpr auto make_sets(std::integer_sequence<int, S...>) {
  return std::array<RoutineSet, sizeof...(S)>{RoutineSet{
      erase(&Routines<S>::number_reader), erase(&Routines<S>::translate),
      erase(&Routines<S>::internal_error), erase(&Routines<S>::error_report),
      erase(&Routines<S>::message_fetch), erase(&Routines<S>::format)}...};
}

}  // namespace

void install_routines(Host::Impl& impl) {
  static const auto sets = make_sets(std::make_integer_sequence<int, kHostSlots>{});
  for (auto& entry : impl.vector0) entry = erase(&unexpected);
  for (auto& entry : impl.vector30) entry = erase(&unexpected);
  const RoutineSet& set = sets[impl.slot];
  impl.vector0[qvn::kNumberReader.routine] = set.number_reader;
  impl.vector0[qvn::kTranslate.routine] = set.translate;
  impl.vector30[qvn::kInternalError.routine] = set.internal_error;
  impl.vector30[qvn::kErrorReport.routine] = set.error_report;
  impl.vector30[qvn::kMessageFetch.routine] = set.message_fetch;
  impl.vector30[qvn::kFormat.routine] = set.format;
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
