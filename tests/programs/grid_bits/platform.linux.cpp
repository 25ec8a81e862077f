/*
 * Carries out the platform's calls through glibc and POSIX threads. A run in its own thread hands
 * its result back through a record on the caller's stack. Exception masks and uselocale act on the
 * calling thread alone, so both must be set inside the thread that does the run.
 */
#include "platform.hpp"

#include <fenv.h>
#include <locale.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace gridbits {
namespace {

struct ThreadRun {
  int (*body)(void*);
  void* argument;
  int result;
};

void* thread_main(void* run) {
  auto* r = static_cast<ThreadRun*>(run);
  r->result = r->body(r->argument);
  return nullptr;
}

void crashed(int signal, siginfo_t* info, void*) {
  std::fflush(stdout);
  std::fprintf(stderr, "crash: signal %d (%s, code %d) during %s\n", signal, strsignal(signal), info->si_code,
               current_activity);
  std::fflush(stderr);
  // Returning from a trap would run the faulting instruction again. _exit runs no exit handlers
  // and flushes no streams, hence the flushes above.
  _exit(kCrashExit);
}

}  // namespace

const bool kThreadLocales = true;

bool set_locale(const char* name, bool thread_only) {
  struct Row {
    const char *name, *locale;
  };
  static constexpr Row kLocales[] = {{"de", "de_DE.UTF-8"}, {"fr", "fr_FR.UTF-8"}, {"tr", "tr_TR.ISO-8859-9"}};
  for (const Row& row : kLocales) {
    if (std::strcmp(row.name, name) != 0) continue;
    if (!thread_only) return setlocale(LC_ALL, row.locale) != nullptr;
    // Kept for the run, which the thread lasts (and so never a leak).
    static locale_t thread_locale = newlocale(LC_ALL_MASK, row.locale, locale_t{});
    // uselocale gives back the thread's previous locale, so zero here means failure, not that none
    // was set.
    return thread_locale != locale_t{} && uselocale(thread_locale) != locale_t{};
  }
  return false;
}

bool set_environment(const char* name, const char* value) { return setenv(name, value, 1) == 0; }

void unmask_exceptions_through_c_library() { feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }

int run_in_own_thread(int (*body)(void*), void* argument) {
  ThreadRun run{body, argument, -1};
  pthread_t thread;
  if (pthread_create(&thread, nullptr, thread_main, &run) != 0) return -1;
  // The thread writes into run, which lives on this stack, so the join must come before the result
  // is read or the function returns.
  pthread_join(thread, nullptr);
  return run.result;
}

void report_crashes() {
  struct sigaction action {};
  action.sa_sigaction = crashed;
  action.sa_flags = SA_SIGINFO;
  for (int signal : {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

}  // namespace gridbits
