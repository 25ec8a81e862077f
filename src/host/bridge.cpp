#include "host/bridge.hpp"

#include "host/host_state.hpp"

namespace qvn::bridge {
namespace {

// The one way into the host: fresh context, usage flag, vector entry, then a call
// whose first two (register) arguments carry the numbers and whose stack arguments
// are the caller's own.
template <uint32_t Vector, uint32_t Routine, typename... Args>
int32_t call(Args... args) {
  const HostContext* host = host_context();
  host->usage_flags[Vector] = 1;
  using Target = int32_t(QVN_BRIDGE_ABI*)(uint32_t, uint32_t, Args...);
  const auto target = reinterpret_cast<Target>(host->vectors[Vector][Routine]);
  return target(Vector, Routine, args...);
}

}  // namespace

int32_t number_reader(NumberRequest* request) {
  return call<kNumberReader.vector, kNumberReader.routine>(request);
}
int32_t translate(char* text, int32_t length) {
  return call<kTranslate.vector, kTranslate.routine>(text, length);
}
int32_t internal_error(int32_t number, int32_t zero) {
  return call<kInternalError.vector, kInternalError.routine>(number, zero);
}
int32_t error_report(int32_t message_set, int32_t message) {
  return call<kErrorReport.vector, kErrorReport.routine>(message_set, message);
}
int32_t message_fetch(char* area, int32_t capacity, int32_t message_set, int32_t message) {
  return call<kMessageFetch.vector, kMessageFetch.routine>(area, capacity, message_set, message);
}
int32_t format(char* area, int32_t size, const char* format_text, int32_t value) {
  return call<kFormat.vector, kFormat.routine>(area, size, format_text, value);
}

}  // namespace qvn::bridge
