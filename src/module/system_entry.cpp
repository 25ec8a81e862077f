// The system entry point: the link records it as the shared object's entry (-e), the
// place a Windows build gives its DLL entry. Whatever the notification, nothing is
// set up or torn down, and it reports success.
#include "module/entry.hpp"

extern "C" int32_t qvn_system_entry(void* /*instance*/, uint32_t /*reason*/, void* /*reserved*/) {
  return 1;
}
