// The module's exported functions, for code linked with the module directly.
#pragma once

#include <cstdint>

#include "qvncart_host.hpp"

extern "C" {
const void* mcn_main(const qvn::HostContext* host, uint32_t unused);
int32_t tkvercn1(void* area);
int32_t qvn_system_entry(void* instance, uint32_t reason, void* reserved);
}
