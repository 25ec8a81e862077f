// The module file itself: its dynamic symbol table exports exactly mcn_main and
// tkvercn1, it needs no library beyond the C library and libm, and its recorded entry
// point is the system entry, which returns 1.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // GCC's sanitized module needs its runtimes
#else
constexpr bool kSanitized = false;
#endif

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

// The module carries PROJ, SQLite and the C++ library inside it: at load time it
// needs only the C library, libm and the loader.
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
    EXPECT_TRUE(name == "libc.so.6" || name == "libm.so.6" || name == "ld-linux.so.2") << name;
  }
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
