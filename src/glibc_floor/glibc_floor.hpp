// Binds a C library function to the version that glibc 2.17 has of it, for the code
// that a file carries linked inside it (the C++ runtime, PROJ, SQLite), whose calls were
// compiled against this machine's newer glibc and would otherwise take the newest
// version of each name. QVN_GLIBC_FLOOR(name, "GLIBC_x.y") defines `name` inside the
// file (hidden: nothing else binds to it) as a jump through the file's own GOT to the
// import name@GLIBC_x.y, so that every caller of any signature reaches that version.
// The version is the highest that glibc 2.17 already had (the tests compare it with
// this machine's glibc); since glibc 2.34 the same version is in libc.so.6, before it
// in libpthread.so.0 or libdl.so.2, which the files therefore also name as needed.
#pragma once

#define QVN_GLIBC_FLOOR(name, version)                                                 \
  __asm__(".text\n"                                                                    \
          ".globl " #name "\n"                                                         \
          ".hidden " #name "\n"                                                        \
          ".type " #name ", @function\n" #name ":\n"                                   \
          "  call 1f\n"                                                                \
          "1:\n"                                                                       \
          "  popl %ecx\n"                                                              \
          "  addl $_GLOBAL_OFFSET_TABLE_+[.-1b], %ecx\n"                               \
          "  jmp *qvn_glibc_floor_" #name "@GOT(%ecx)\n"                               \
          ".size " #name ", .-" #name "\n"                                             \
          ".symver qvn_glibc_floor_" #name ", " #name "@" version "\n")
