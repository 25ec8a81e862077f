// What qvnconv alone takes from the C library, at the versions of glibc 2.17
// (glibc_floor.hpp): the loading of the module and of PROJ's shared library, the C++
// runtime's file status and detached threads (the module defines its own file
// functions, which refuse), libm's hypot, and the program's start; and the C++ runtime's one call
// made without large-file support, open, as open64.
#include <cstdarg>

#include "glibc_floor/glibc_floor.hpp"

QVN_GLIBC_FLOOR(dlopen, "GLIBC_2.1");
QVN_GLIBC_FLOOR(dlsym, "GLIBC_2.0");
QVN_GLIBC_FLOOR(dlclose, "GLIBC_2.0");
QVN_GLIBC_FLOOR(dlerror, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_detach, "GLIBC_2.0");
// The check against cs2cs measures distances with libm's hypot, which glibc 2.35 gave
// a new version (the same value, errno set as before).
QVN_GLIBC_FLOOR(hypot, "GLIBC_2.0");

// glibc 2.33 made stat64, fstat64 and lstat64 functions of their own; before, they
// were the inline callers of __xstat64 and its kin, which take the layout's version
// first (3: the kernel's struct stat64 on i386, the layout of both).
struct stat64;
extern "C" {
int qvn_glibc_floor_xstat64(int, const char*, struct stat64*);
int qvn_glibc_floor_fxstat64(int, int, struct stat64*);
int qvn_glibc_floor_lxstat64(int, const char*, struct stat64*);
}
__asm__(".symver qvn_glibc_floor_xstat64, __xstat64@GLIBC_2.2");
__asm__(".symver qvn_glibc_floor_fxstat64, __fxstat64@GLIBC_2.2");
__asm__(".symver qvn_glibc_floor_lxstat64, __lxstat64@GLIBC_2.2");
constexpr int kStatLayout = 3;

extern "C" {
__attribute__((visibility("hidden"))) int stat64(const char* path, struct stat64* status) {
  return qvn_glibc_floor_xstat64(kStatLayout, path, status);
}
__attribute__((visibility("hidden"))) int fstat64(int descriptor, struct stat64* status) {
  return qvn_glibc_floor_fxstat64(kStatLayout, descriptor, status);
}
__attribute__((visibility("hidden"))) int lstat64(const char* path, struct stat64* status) {
  return qvn_glibc_floor_lxstat64(kStatLayout, path, status);
}
}

// The start: glibc 2.34's start files call __libc_start_main@GLIBC_2.34 without the
// program's initialiser, since that version runs the program's constructors itself.
// The version of glibc 2.17 runs only the initialiser it is given, so the call is
// taken here and handed on with one that runs them as glibc 2.17's start files did:
// _init, then the .init_array in order (the loader runs .preinit_array before).
using Main = int (*)(int, char**, char**);
using Constructor = void (*)(int, char**, char**);

extern "C" {
extern Constructor __init_array_start[] __attribute__((visibility("hidden")));
extern Constructor __init_array_end[] __attribute__((visibility("hidden")));
void _init();
int qvn_glibc_floor_libc_start_main(Main main, int argc, char** argv, Constructor init, void (*fini)(),
                                    void (*loader_fini)(), void* stack_end);
}
__asm__(".symver qvn_glibc_floor_libc_start_main, __libc_start_main@GLIBC_2.0");

namespace {

void run_constructors(int argc, char** argv, char** environment) {
  _init();
  for (Constructor* constructor = __init_array_start; constructor != __init_array_end; ++constructor)
    (*constructor)(argc, argv, environment);
}

}  // namespace

extern "C" __attribute__((visibility("hidden"))) int __libc_start_main(Main main, int argc, char** argv, Constructor,
                                                                        void (*)(), void (*loader_fini)(),
                                                                        void* stack_end) {
  return qvn_glibc_floor_libc_start_main(main, argc, argv, run_constructors, nullptr, loader_fini, stack_end);
}

// The C++ runtime's objects were compiled with 32-bit file offsets; of their calls only
// open needs the large-file flag (the others are the 64-bit functions already), which
// open64 adds. A mode follows the flags only when a file may be made.
extern "C" int open64(const char*, int, ...);
extern "C" __attribute__((visibility("hidden"))) int qvn_open(const char* path, int flags, ...) __asm__("open");
int qvn_open(const char* path, int flags, ...) {
  constexpr int kCreate = 0100, kTemporary = 020000000;  // O_CREAT, __O_TMPFILE
  unsigned mode = 0;
  if (flags & (kCreate | kTemporary)) {
    va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, unsigned);
    va_end(rest);
  }
  return open64(path, flags, mode);
}
