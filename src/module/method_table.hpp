// The method-table filler and the release service.
#pragma once

#include "qvncart_host.hpp"

namespace qvn {

int32_t fill_method_table(MethodTableHolder* holder);
void release_service();

}  // namespace qvn
