/*
 * Keeps the host context and a copy of its raise-chain pointer; both accessors return null until
 * store_host has run with a non-null context.
 */
#include "host/host_state.hpp"

namespace qvn {
namespace {

struct HostState {
  const HostContext* host;
  const RaiseFirst* raise_chain;  // host context word 328
};
constinit HostState g_state{nullptr, nullptr};

}  // namespace

void store_host(const HostContext* host) {
  g_state.host = host;
  g_state.raise_chain = host->raise_chain;
}

const HostContext* host_context() { return g_state.host; }
const RaiseFirst* raise_chain() { return g_state.raise_chain; }

}  // namespace qvn
