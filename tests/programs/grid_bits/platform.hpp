// What the grid program does differently on Linux and on Windows, one file each
// (platform.linux.cpp, platform.windows.cpp): unmasking exceptions the way a host of
// the platform does, setting a locale or an environment variable, running in a thread of its own, and reporting
// a crash.
#pragma once

namespace gridbits {

// What the program is doing, for a crash report: the definition, the direction, the call.
inline char current_activity[512] = "starting";

inline constexpr int kCrashExit = 3;

// Invalid operation, division by zero and overflow unmasked: feenableexcept on Linux,
// _controlfp on Windows.
void unmask_exceptions_through_c_library();

// Sets the host's locale of the given name of the state table ("de", "fr", "tr"):
// for the process with setlocale, or (Linux) for the calling thread alone with
// uselocale. False when the system lacks it.
bool set_locale(const char* name, bool thread_only);

// Sets a variable of the process's environment, as the platform's C library and the
// system both see it.
bool set_environment(const char* name, const char* value);

// Whether a thread can have a locale of its own: msvcrt.dll, the C runtime of the
// DLL and of its hosts, keeps one locale for the process.
extern const bool kThreadLocales;

// Runs body(argument) in a thread of its own and gives back its result. Not a
// std::thread: on Windows that one starts (through the thread library) at 64-bit
// precision, and a host's thread made with CreateThread starts at 53 bits.
int run_in_own_thread(int (*body)(void*), void* argument);

// From now on a crash (a floating-point trap, a bad access, an abort) writes the
// output so far, then a line naming the crash and the current activity to standard
// error, and ends the process with kCrashExit.
void report_crashes();

}  // namespace gridbits
