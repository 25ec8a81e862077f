// PROJ asks the shell for the user's local application-data folder (where it would
// keep downloaded grids). The module reads and writes no files, so the answer is "no
// folder", and the DLL needs no SHELL32: this stands in for the shell's function
// under its import name.
#include <windows.h>

namespace {
HRESULT WINAPI no_folder(HWND, int, HANDLE, DWORD, LPWSTR path) {
  if (path != nullptr) path[0] = L'\0';
  return E_FAIL;
}
}  // namespace

extern "C" __attribute__((used)) const void* const qvn_shell_folder_import __asm__("__imp__SHGetFolderPathW@20") =
    reinterpret_cast<const void*>(&no_folder);
