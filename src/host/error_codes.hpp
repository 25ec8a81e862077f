// The transient test of an error code, its message number and its report to the
// host. The codes themselves are the host's (qvncart_host.hpp).
#pragma once

#include <cstdint>

#include "qvncart_host.hpp"

namespace qvn {

bool is_transient(int32_t code);
int32_t code_magnitude(int32_t code);  // |code|; the most negative int comes back as it is
int32_t message_number(int32_t code);  // 90 + |code|, no range check
void report_error(int32_t code);       // host vector 30 routine 70, message set 275

}  // namespace qvn
