// The module file itself: its dynamic symbol table exports exactly mcn_main and
// tkvercn1, it needs no library beyond the C library, libm and the loader, it imports
// only the C library's functions of the table below and no math function (all of its
// math is musl's, built into it), and its recorded entry point is the system entry,
// which returns 1.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/module_imports.hpp"
#include "support/sanitized.hpp"

namespace {

// A sanitized module: GCC's needs its runtimes, clang's leaves them to the program.
using qvntest::kSanitized;

struct ElfFile {
  std::vector<char> bytes;
  const Elf32_Ehdr& header() const { return *reinterpret_cast<const Elf32_Ehdr*>(bytes.data()); }
  const Elf32_Shdr& section(size_t i) const {
    return reinterpret_cast<const Elf32_Shdr*>(bytes.data() + header().e_shoff)[i];
  }
  // Symbols of one table (SHT_DYNSYM or SHT_SYMTAB) with their string table.
  template <typename F>
  void each_symbol(uint32_t type, F f) const {
    for (size_t i = 0; i < header().e_shnum; ++i) {
      const Elf32_Shdr& table = section(i);
      if (table.sh_type != type) continue;
      const char* names = bytes.data() + section(table.sh_link).sh_offset;
      auto symbols = reinterpret_cast<const Elf32_Sym*>(bytes.data() + table.sh_offset);
      for (size_t s = 0; s < table.sh_size / sizeof(Elf32_Sym); ++s) f(symbols[s], names + symbols[s].st_name);
    }
  }
};

ElfFile read_module() {
  std::ifstream in(QVNCART_SO, std::ios::binary);
  ElfFile elf{std::vector<char>(std::istreambuf_iterator<char>(in), {})};
  EXPECT_GE(elf.bytes.size(), sizeof(Elf32_Ehdr));
  EXPECT_EQ(elf.header().e_ident[EI_CLASS], ELFCLASS32);
  EXPECT_EQ(elf.header().e_machine, EM_386);
  return elf;
}

TEST(ModuleElf, ExportsExactlyTheTwoEntryFunctions) {
  const ElfFile elf = read_module();
  std::set<std::string> exported;
  elf.each_symbol(SHT_DYNSYM, [&](const Elf32_Sym& sym, const char* name) {
    const int bind = ELF32_ST_BIND(sym.st_info);
    if (sym.st_shndx != SHN_UNDEF && (bind == STB_GLOBAL || bind == STB_WEAK) &&
        ELF32_ST_VISIBILITY(sym.st_other) == STV_DEFAULT)
      exported.insert(name);
  });
  EXPECT_EQ(exported, (std::set<std::string>{"mcn_main", "tkvercn1"}));
}

// The module carries PROJ, SQLite, the C++ library and its math inside it: at load
// time it needs only the C library, libm (for the rounding mode, see below), the
// loader, and libpthread and libdl, where glibc before 2.34 keeps the thread and
// dladdr functions that it binds at their glibc 2.17 versions.
TEST(ModuleElf, NeedsOnlyTheCLibraryLibmAndTheLoader) {
  const ElfFile elf = read_module();
  std::set<std::string> needed;
  for (size_t i = 0; i < elf.header().e_shnum; ++i) {
    const Elf32_Shdr& dynamic = elf.section(i);
    if (dynamic.sh_type != SHT_DYNAMIC) continue;
    const char* names = elf.bytes.data() + elf.section(dynamic.sh_link).sh_offset;
    auto entries = reinterpret_cast<const Elf32_Dyn*>(elf.bytes.data() + dynamic.sh_offset);
    for (size_t d = 0; d < dynamic.sh_size / sizeof(Elf32_Dyn) && entries[d].d_tag != DT_NULL; ++d)
      if (entries[d].d_tag == DT_NEEDED) needed.insert(names + entries[d].d_un.d_val);
  }
  EXPECT_TRUE(needed.count("libc.so.6"));
  for (const std::string& name : needed) {
    if (kSanitized && (name.rfind("libasan", 0) == 0 || name.rfind("libubsan", 0) == 0)) continue;
    EXPECT_TRUE(name == "libc.so.6" || name == "libm.so.6" || name == "ld-linux.so.2" ||
                name == "libpthread.so.0" || name == "libdl.so.2")
        << name;
  }
}

// The undefined symbols of the dynamic symbol table, each with the library that its
// version names (none for an unversioned weak reference).
std::vector<qvntest::Import> imports(const ElfFile& elf) {
  const Elf32_Shdr *versym = nullptr, *verneed = nullptr;
  for (size_t i = 0; i < elf.header().e_shnum; ++i) {
    if (elf.section(i).sh_type == SHT_GNU_versym) versym = &elf.section(i);
    if (elf.section(i).sh_type == SHT_GNU_verneed) verneed = &elf.section(i);
  }
  std::map<uint16_t, std::string> library_of_version;
  if (verneed != nullptr) {
    const char* names = elf.bytes.data() + elf.section(verneed->sh_link).sh_offset;
    const char* at = elf.bytes.data() + verneed->sh_offset;
    for (uint32_t n = 0; n < verneed->sh_info; ++n) {
      const auto& need = *reinterpret_cast<const Elf32_Verneed*>(at);
      const char* aux = at + need.vn_aux;
      for (uint16_t a = 0; a < need.vn_cnt; ++a) {
        const auto& version = *reinterpret_cast<const Elf32_Vernaux*>(aux);
        library_of_version[version.vna_other] = names + need.vn_file;
        aux += version.vna_next;
      }
      at += need.vn_next;
    }
  }
  std::vector<qvntest::Import> out;
  size_t index = 0;
  elf.each_symbol(SHT_DYNSYM, [&](const Elf32_Sym& sym, const char* name) {
    const size_t i = index++;
    if (sym.st_shndx != SHN_UNDEF || *name == '\0') return;
    const uint16_t version =
        versym ? reinterpret_cast<const uint16_t*>(elf.bytes.data() + versym->sh_offset)[i] & 0x7fff : 0;
    out.push_back({library_of_version.count(version) ? library_of_version[version] : "", name});
  });
  return out;
}

// What the module takes from the system, and why. None of it is arithmetic (the
// module's math functions are musl's, linked into it), and none opens, changes or
// writes a file, reads the environment, ends the process or follows the locale: the
// module defines those functions itself (kNeverImported below).
const std::vector<qvntest::ImportRow> kImports = {
    {"libc.so.6", "memory of PROJ, SQLite and the C++ runtime", "malloc calloc realloc free aligned_alloc"},
    {"libc.so.6", "strings, with no locale",
     "memchr memcmp memcpy memmove memset strcat strchr strcmp strcpy strcspn strdup strlen strncat strncmp "
     "strncpy strrchr strspn strstr strerror"},
    {"libc.so.6",
     "integers read from text (PROJ): digits and signs only, the same in every locale",
     "strtol strtoll strtoull"},
    {"libc.so.6",
     "numbers written as text: PROJ's WKT, JSON, grid and network texts, which no create or transform "
     "makes (its definitions are written by the module), and the C++ runtime's formatting and reading, which "
     "work in a C locale object of their own",
     "snprintf sprintf vsnprintf __snprintf_chk __sprintf_chk __vsnprintf_chk __isoc99_sscanf strtold "
     "strtold_l __strtod_l __strtof_l"},
    {"libc.so.6",
     "SQLite's and the C++ runtime's memory maps and waits, over no descriptor: the module opens none",
     "mmap64 mremap munmap poll"},
    {"libc.so.6", "process, time and randomness (SQLite, the C++ runtime)",
     "geteuid getpid gettimeofday time localtime sleep usleep sysconf syscall"},
    {"libc.so.6", "threads: SQLite's and PROJ's mutexes, the C++ runtime's once-flags, keys and locks",
     "pthread_create pthread_join pthread_mutex_destroy pthread_mutex_init pthread_mutex_lock "
     "pthread_mutex_trylock pthread_mutex_unlock pthread_mutexattr_destroy pthread_mutexattr_init "
     "pthread_mutexattr_settype pthread_once pthread_key_create pthread_key_delete pthread_getspecific "
     "pthread_setspecific pthread_rwlock_rdlock pthread_rwlock_unlock pthread_rwlock_wrlock __pthread_key_create "
     "__register_atfork"},
    {"libc.so.6",
     "the C++ runtime's locale objects and wide characters: its std::locale, which the module never sets "
     "(setlocale only for a named std::locale), and the C locale objects of its number conversions",
     "__newlocale newlocale __freelocale freelocale __duplocale __uselocale uselocale __nl_langinfo_l "
     "nl_langinfo setlocale __strcoll_l __strxfrm_l __strftime_l __wcscoll_l __wcsxfrm_l __wcsftime_l "
     "__towlower_l __towupper_l __wctype_l __iswctype_l __ctype_get_mb_cur_max btowc wctob mbrtowc mbsnrtowcs "
     "mbsrtowcs wcrtomb wcsnrtombs wcscmp wcslen wmemchr wmemcmp wmemcpy wmemmove wmemset iconv iconv_open "
     "iconv_close gettext dgettext bindtextdomain bind_textdomain_codeset"},
    {"libc.so.6",
     "ends for a broken invariant only: the C++ runtime's std::terminate and its to_chars checks, PROJ's "
     "checks of its non-null holders; no exception leaves an entry point to reach std::terminate",
     "abort __assert_fail"},
    {"libc.so.6", "the C and C++ run time: exit handlers, checks, errno, the unwinder's frame lookup",
     "__cxa_atexit __cxa_finalize __stack_chk_fail __memcpy_chk __strcpy_chk __errno_location dladdr "
     "dl_iterate_phdr"},
    {"ld-linux.so.2", "thread-local variables of the C++ runtime", "___tls_get_addr"},
    {"libm.so.6",
     "the floating-point environment, no math function: the C++ runtime's to_chars of a long double sets "
     "round-to-nearest around its printf",
     "fegetround fesetround"},
    {"", "weak references that stay empty: the C++ runtime's transactional-memory and profiling hooks",
     "_ITM_RU1 _ITM_RU4 _ITM_addUserCommitAction _ITM_deregisterTMCloneTable _ITM_memcpyRnWt _ITM_memcpyRtWn "
     "_ITM_registerTMCloneTable _ZGTtdlPv _ZGTtnaj __gmon_start__ __cxa_pure_virtual"},
};

// Functions the module defines for the code it carries, so that no import of them is
// left: files and descriptors (refused), the standard streams and output (none), the
// environment (empty), the process's end (none: PROJ's exit is patched out), and the
// locale-dependent text functions (the C locale's, whatever the host set).
constexpr const char* kNeverImported[] = {
    "open", "open64", "openat", "openat64", "creat", "fopen", "fopen64", "freopen", "fdopen", "access",
    "faccessat", "stat", "stat64", "lstat", "lstat64", "fstat", "fstat64", "fstatat64", "statx", "mkdir",
    "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat", "readlink", "getcwd", "utimes", "fchmod",
    "fchown", "chmod", "truncate", "ftruncate64", "fsync", "read", "write", "writev", "pwrite64", "close",
    "lseek64", "fcntl64", "ioctl", "opendir", "dlopen", "getenv", "secure_getenv", "exit", "_exit", "quick_exit",
    "stdin", "stdout", "stderr", "fputs", "fputc", "fwrite", "fprintf", "__fprintf_chk", "vfprintf", "printf",
    "puts", "putc", "putchar", "perror", "fflush", "strtod", "localeconv", "isspace", "isalpha", "tolower",
    "toupper", "strcasecmp", "strncasecmp", "__ctype_b_loc", "__ctype_tolower_loc", "__ctype_toupper_loc"};

TEST(ModuleElf, ImportsNoFileEnvironmentExitOutputOrLocaleFunction) {
  const std::vector<qvntest::Import> found = imports(read_module());
  ASSERT_GT(found.size(), 50u);
  for (const qvntest::Import& import : found)
    for (const char* name : kNeverImported)
      EXPECT_NE(import.function, name) << import.library;
}

// A sanitized module's unversioned imports are its sanitizer runtime's: its own entry
// points, and the C and math functions that it intercepts (GCC links the runtime
// ahead of everything, so its sincos and remquo, which call glibc's, take the place
// of musl's there). Only the plain build has the module's own arithmetic.
TEST(ModuleElf, ImportsOnlyTheTabledFunctionsAndNoMath) {
  std::vector<qvntest::Import> found = imports(read_module());
  ASSERT_GT(found.size(), 50u);
  if (kSanitized) std::erase_if(found, [](const qvntest::Import& i) { return i.library.empty(); });
  qvntest::expect_tabled_imports(found, kImports);
}

// The link map (qvncart.map, -Wl,--cref) names the file that defined each function
// the link resolved: every math function came from musl's archive, for the module's
// own code, PROJ, SQLite and the C++ runtime alike.
TEST(ModuleElf, EveryMathFunctionIsMusls) {
  qvntest::expect_math_from(QVNCART_LINK_MAP, "libmusl_math.a(", kSanitized ? "/libasan.so" : nullptr);
}

// The members of an ar archive, each an object file of its own.
std::vector<ElfFile> archive_members(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<ElfFile> members;
  EXPECT_EQ(bytes.compare(0, 8, "!<arch>\n"), 0) << path;
  constexpr size_t kHeader = 60;  // name 16, dates and modes 32, size 10, end mark 2
  for (size_t at = 8; at + kHeader <= bytes.size();) {
    const size_t size = std::stoul(bytes.substr(at + 48, 10));
    const std::string name = bytes.substr(at, 16);
    const bool index = name.rfind("/ ", 0) == 0 || name.rfind("//", 0) == 0;  // symbols, long names
    if (!index) members.push_back({std::vector<char>(bytes.begin() + at + kHeader, bytes.begin() + at + kHeader + size)});
    at += kHeader + size + (size & 1);
  }
  return members;
}

// A C++ static constructor shows as a compiler-made _GLOBAL__sub_I_ function. PROJ,
// which the module links, has its own; the module's own objects have none.
TEST(ModuleElf, ModuleCodeHasNoStaticConstructors) {
  const std::vector<ElfFile> objects = archive_members(QVNCART_CORE_ARCHIVE);
  ASSERT_GT(objects.size(), 10u);
  size_t functions = 0;
  for (const ElfFile& object : objects) {
    object.each_symbol(SHT_SYMTAB, [&](const Elf32_Sym& sym, const char* name) {
      if (ELF32_ST_TYPE(sym.st_info) != STT_FUNC) return;
      ++functions;
      EXPECT_NE(std::string(name).rfind("_GLOBAL__sub_I", 0), 0u) << name;
    });
  }
  EXPECT_GT(functions, 0u) << "objects without symbol tables";
}

TEST(ModuleElf, EntryPointIsTheSystemEntryAndReturnsOne) {
  const ElfFile elf = read_module();
  const Elf32_Addr entry = elf.header().e_entry;
  ASSERT_NE(entry, 0u);
  std::string name_at_entry;
  elf.each_symbol(SHT_SYMTAB, [&](const Elf32_Sym& sym, const char* name) {
    if (ELF32_ST_TYPE(sym.st_info) == STT_FUNC && sym.st_value == entry) name_at_entry = name;
  });
  EXPECT_EQ(name_at_entry, "qvn_system_entry");

  void* handle = dlopen(QVNCART_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  Dl_info info{};
  ASSERT_NE(dladdr(dlsym(handle, "mcn_main"), &info), 0);
  using SystemEntry = int32_t (*)(void*, uint32_t, void*);
  auto system_entry = reinterpret_cast<SystemEntry>(static_cast<char*>(info.dli_fbase) + entry);
  for (uint32_t reason : {0u, 1u, 2u, 3u}) EXPECT_EQ(system_entry(info.dli_fbase, reason, nullptr), 1);
  dlclose(handle);
}

}  // namespace
