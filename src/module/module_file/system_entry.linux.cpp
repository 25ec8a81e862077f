// The system entry point of the shared object: the link records it as the entry (-e).
// Whatever the notification, nothing is set up or torn down, and it reports success.
#include "module/entry.hpp"

extern "C" int32_t qvn_system_entry(void* /*instance*/, uint32_t /*reason*/, void* /*reserved*/) {
  return 1;
}
