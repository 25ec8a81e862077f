// Calls into the host through numbered host vectors. Each function is the one fixed
// bridge entry for its (vector, routine) pair: it reads the stored host context,
// marks the vector used, and hands its arguments and the routine's result through
// unchanged. The entries are made from the host's routine table, so each has exactly
// the signature that a host's routine has.
#pragma once

#include <cstdint>

#include "qvncart_host.hpp"

namespace qvn::bridge {

#define QVN_BRIDGE_DECLARATION(id, name, vector, routine, params, args) int32_t name params;
QVN_HOST_ROUTINES(QVN_BRIDGE_DECLARATION)
#undef QVN_BRIDGE_DECLARATION

}  // namespace qvn::bridge
