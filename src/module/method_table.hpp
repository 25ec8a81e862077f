// The method-table filler and the release service.
#pragma once

#include "host/host_abi.hpp"

namespace qvn {

int32_t fill_method_table(MethodTableHolder* holder);
void release_service();

}  // namespace qvn
