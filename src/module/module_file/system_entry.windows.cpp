// The DLL's system entry: the C runtime's DLL start-up (the PE entry point) runs the
// static constructors of the libraries the module carries, then calls this. Whatever
// the notification, nothing is set up or torn down, and it reports success.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
