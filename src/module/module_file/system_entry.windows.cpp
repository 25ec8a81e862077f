// The DLL's system entry: the C runtime's DLL start-up (the PE entry point) runs the
// static constructors of the libraries the module carries, then calls this. It sets
// nothing up and tears nothing down, and it reports success whatever the notification.
//
// At the first process attach it pins the module: the thread library carried with
// the C++ runtime takes a TLS index while the module starts and never gives it back,
// so a module that is really unmapped at each FreeLibrary loses one index per load
// until the process runs out of them and ends. Pinned, the module stays mapped once
// loaded; a later LoadLibrary finds it there, and FreeLibrary releases only the
// host's reference.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(instance), &pinned);
  }
  return TRUE;
}
