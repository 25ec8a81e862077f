// The module's only writable state: the host context that mcn_main receives and the
// first link of the raise chain, read from it once (mcn_main also writes PROJ's
// in-memory database: definitions/projections/proj_database.cpp). Everything that
// reaches the host goes through these accessors.
#pragma once

#include "qvncart_host.hpp"

namespace qvn {

void store_host(const HostContext* host);  // mcn_main alone
const HostContext* host_context();
const RaiseFirst* raise_chain();

}  // namespace qvn
