#include "platform.hpp"

#include <float.h>
#include <locale.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gridbits {
namespace {

struct ThreadRun {
  int (*body)(void*);
  void* argument;
  int result;
};

DWORD WINAPI thread_main(void* run) {
  auto* r = static_cast<ThreadRun*>(run);
  r->result = r->body(r->argument);
  return 0;
}

// An unhandled exception would end the process (or start a debugger under wine):
// the report first, then the end, with no DLL's detach code run in a broken state.
LONG WINAPI crashed(EXCEPTION_POINTERS* exception) {
  std::fflush(stdout);
  std::fprintf(stderr, "crash: exception %08lx at %p during %s\n", exception->ExceptionRecord->ExceptionCode,
               exception->ExceptionRecord->ExceptionAddress, current_activity);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), kCrashExit);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

const bool kThreadLocales = false;

bool set_locale(const char* name, bool thread_only) {
  struct Row {
    const char *name, *locale;
  };
  static constexpr Row kLocales[] = {
      {"de", "German_Germany.1252"}, {"fr", "French_France.1252"}, {"tr", "Turkish_Turkey.1254"}};
  for (const Row& row : kLocales) {
    if (std::strcmp(row.name, name) != 0) continue;
    return !thread_only && setlocale(LC_ALL, row.locale) != nullptr;
  }
  return false;
}

// _putenv_s changes msvcrt's copy and the process's own environment block.
bool set_environment(const char* name, const char* value) { return _putenv_s(name, value) == 0; }

void unmask_exceptions_through_c_library() { _controlfp(0, _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW); }

int run_in_own_thread(int (*body)(void*), void* argument) {
  ThreadRun run{body, argument, -1};
  HANDLE thread = CreateThread(nullptr, 0, thread_main, &run, 0, nullptr);
  if (thread == nullptr) return -1;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return run.result;
}

void report_crashes() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(crashed);
}

}  // namespace gridbits
