// Calls into the host through numbered host vectors. Each function is the one fixed
// bridge entry for its (vector, routine) pair: it reads the stored host context,
// marks the vector used, and hands its arguments and the routine's result through
// unchanged.
#pragma once

#include <cstdint>

#include "host/host_abi.hpp"

namespace qvn::bridge {

int32_t number_reader(NumberRequest* request);                                  // 0/305
int32_t translate(char* text, int32_t length);                                  // 0/331
int32_t internal_error(int32_t number, int32_t zero);                           // 30/4
int32_t error_report(int32_t message_set, int32_t message);                     // 30/70
int32_t message_fetch(char* area, int32_t capacity, int32_t message_set,
                      int32_t message);                                         // 30/74
int32_t format(char* area, int32_t size, const char* format_text, int32_t value); // 30/79

}  // namespace qvn::bridge
