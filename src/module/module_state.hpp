// The module's only writable state: two words, written by mcn_main alone.
#pragma once

#include "host/host_abi.hpp"

namespace qvn {

struct ModuleState {
  const HostContext* host;       // the context handed to mcn_main
  const RaiseFirst* raise_chain; // host context word 328, read once by mcn_main
};

extern ModuleState g_module_state;

}  // namespace qvn
