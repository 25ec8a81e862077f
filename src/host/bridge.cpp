#include "host/bridge.hpp"

#include "host/float_state.hpp"
#include "host/host_state.hpp"

namespace qvn::bridge {
namespace {

// The one way into the host: fresh context, usage flag, vector entry, then a call
// whose first two (register) arguments carry the numbers and whose stack arguments
// are the caller's own, made in the host's floating-point state.
template <typename Entry, typename... Args>
int32_t call(RoutineId id, Args... args) {
  const HostContext* host = host_context();
  host->usage_flags[id.vector] = 1;
  const auto target = reinterpret_cast<Entry>(host->vectors[id.vector][id.routine]);
  const HostFloatState host_state;
  return target(id.vector, id.routine, args...);
}

}  // namespace

#define QVN_BRIDGE_DEFINITION(id, name, vector, routine, params, args) \
  int32_t name params { return call<routine_entry::name>(id, QVN_EXPAND args); }
#define QVN_EXPAND(...) __VA_ARGS__
QVN_HOST_ROUTINES(QVN_BRIDGE_DEFINITION)
#undef QVN_EXPAND
#undef QVN_BRIDGE_DEFINITION

}  // namespace qvn::bridge
