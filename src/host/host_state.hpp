// The module's writable state for the host: the host context that mcn_main receives
// and the first link of the raise chain, read from it once. Everything that reaches the
// host goes through these accessors. (The one other word written, also by mcn_main
// only, is the connection that holds PROJ's in-memory database:
// definitions/projections/proj_database.cpp.)
#pragma once

#include "qvncart_host.hpp"

namespace qvn {

void store_host(const HostContext* host);  // mcn_main alone
const HostContext* host_context();
const RaiseFirst* raise_chain();

}  // namespace qvn
