// What the C++ runtime and PROJ, linked into the module and into qvnconv, take from
// the C library, at the versions of glibc 2.17 (glibc_floor.hpp), and the few
// functions that glibc 2.17 lacks altogether, defined here for that code.
#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <link.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "glibc_floor/glibc_floor.hpp"

// Threads: the C++ runtime's threads, once-flags, keys and locks. glibc 2.34 gave
// each of them a new version when it moved them into libc.so.6.
QVN_GLIBC_FLOOR(pthread_create, "GLIBC_2.1");
QVN_GLIBC_FLOOR(pthread_join, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_once, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_key_create, "GLIBC_2.0");
QVN_GLIBC_FLOOR(__pthread_key_create, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_key_delete, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_getspecific, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_setspecific, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_mutex_trylock, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_mutexattr_init, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_mutexattr_destroy, "GLIBC_2.0");
QVN_GLIBC_FLOOR(pthread_mutexattr_settype, "GLIBC_2.1");
QVN_GLIBC_FLOOR(pthread_rwlock_rdlock, "GLIBC_2.1");
QVN_GLIBC_FLOOR(pthread_rwlock_wrlock, "GLIBC_2.1");
QVN_GLIBC_FLOOR(pthread_rwlock_unlock, "GLIBC_2.1");
// PROJ's look-up of the file it is linked into.
QVN_GLIBC_FLOOR(dladdr, "GLIBC_2.0");

extern "C" {

// glibc 2.32's mark that the process has never started a thread, which lets the C++
// runtime skip atomic operations: never set here, so they are always atomic, as
// before glibc 2.32.
__attribute__((visibility("hidden"))) char __libc_single_threaded = 0;

// glibc 2.25's getentropy and 2.36's arc4random, which std::random_device names
// (nothing of the module or qvnconv draws from it): the kernel's random bytes, as
// glibc's own take them.
__attribute__((visibility("hidden"))) int getentropy(void* buffer, size_t length) {
  if (length > 256) {
    errno = EIO;
    return -1;
  }
  for (size_t done = 0; done < length;) {
    const long got = syscall(SYS_getrandom, static_cast<char*>(buffer) + done, length - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    done += static_cast<size_t>(got);
  }
  return 0;
}

// arc4random cannot report a failure (glibc's ends the process, which these files must
// not do): a kernel without getrandom gives 0.
__attribute__((visibility("hidden"))) uint32_t arc4random() {
  uint32_t value = 0;
  getentropy(&value, sizeof value);
  return value;
}

}  // extern "C"

namespace {

struct FoundObject {
  uintptr_t address;
  dl_find_object* result;
  bool found;
};

// The loaded object whose segments hold the address: its extent, its unwinding table
// (PT_GNU_EH_FRAME) and the base of its data-relative encodings, which on i386 is the
// GOT (DT_PLTGOT, which the loader has already relocated in place).
int find_object(dl_phdr_info* info, size_t, void* data) {
  auto& search = *static_cast<FoundObject*>(data);
  uintptr_t low = UINTPTR_MAX, high = 0;
  const ElfW(Phdr)* eh_frame = nullptr;
  const ElfW(Phdr)* dynamic = nullptr;
  bool holds = false;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD) {
      if (start < low) low = start;
      if (start + segment.p_memsz > high) high = start + segment.p_memsz;
      if (search.address >= start && search.address < start + segment.p_memsz) holds = true;
    }
    if (segment.p_type == PT_GNU_EH_FRAME) eh_frame = &segment;
    if (segment.p_type == PT_DYNAMIC) dynamic = &segment;
  }
  if (!holds) return 0;
  dl_find_object& out = *search.result;
  out.dlfo_flags = 0;
  out.dlfo_map_start = reinterpret_cast<void*>(low);
  out.dlfo_map_end = reinterpret_cast<void*>(high);
  out.dlfo_link_map = nullptr;
  out.dlfo_eh_frame = eh_frame ? reinterpret_cast<void*>(info->dlpi_addr + eh_frame->p_vaddr) : nullptr;
  out.dlfo_eh_dbase = nullptr;
  if (dynamic) {
    for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + dynamic->p_vaddr);
         entry->d_tag != DT_NULL; ++entry)
      if (entry->d_tag == DT_PLTGOT) out.dlfo_eh_dbase = reinterpret_cast<void*>(entry->d_un.d_ptr);
  }
  search.found = true;
  return 1;
}

}  // namespace

// glibc 2.35's _dl_find_object, through which GCC's unwinder finds the unwinding
// table of a frame when an exception is thrown, from the loader's list of objects
// (dl_iterate_phdr, as the unwinder did before 2.35). It fills what the unwinder reads;
// the link map is left empty.
extern "C" __attribute__((visibility("hidden"))) int _dl_find_object(void* address, dl_find_object* result) {
  FoundObject search{reinterpret_cast<uintptr_t>(address), result, false};
  dl_iterate_phdr(find_object, &search);
  return search.found ? 0 : -1;
}
