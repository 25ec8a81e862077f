// The module file itself: its dynamic symbol table exports exactly mcn_main and
// tkvercn1, and its recorded entry point is the system entry, which returns 1.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The module file is read whole into memory and its headers, sections and symbols are viewed in
// place through casts, so the references handed out stay valid only while bytes is alive and not
// resized. The tests draw their facts from each_symbol, and the last one also loads the module to
// run its entry code.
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
      // A symbol table's sh_link is the section index of its string table, and st_name is a byte
      // offset into that. If no section has the wanted type, f is never called.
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
  // The Elf32 casts used throughout fit only a 32-bit file.
  EXPECT_EQ(elf.header().e_ident[EI_CLASS], ELFCLASS32);
  EXPECT_EQ(elf.header().e_machine, EM_386);
  return elf;
}

TEST(ModuleElf, ExportsExactlyTheTwoEntryFunctions) {
  const ElfFile elf = read_module();
  std::set<std::string> exported;
  elf.each_symbol(SHT_DYNSYM, [&](const Elf32_Sym& sym, const char* name) {
    const int bind = ELF32_ST_BIND(sym.st_info);
    // Undefined entries are imports, and local or hidden symbols cannot be linked against, so none
    // of these count as exports.
    if (sym.st_shndx != SHN_UNDEF && (bind == STB_GLOBAL || bind == STB_WEAK) &&
        ELF32_ST_VISIBILITY(sym.st_other) == STV_DEFAULT)
      exported.insert(name);
  });
  EXPECT_EQ(exported, (std::set<std::string>{"mcn_main", "tkvercn1"}));
}

// A C++ static constructor shows as a compiler-made _GLOBAL__sub_I_ function.
TEST(ModuleElf, ModuleCodeHasNoStaticConstructors) {
  const ElfFile elf = read_module();
  size_t functions = 0;
  elf.each_symbol(SHT_SYMTAB, [&](const Elf32_Sym& sym, const char* name) {
    if (ELF32_ST_TYPE(sym.st_info) != STT_FUNC) return;
    ++functions;
    // rfind with position 0 matches only at the start, so a result of 0 means the name has the
    // prefix.
    EXPECT_NE(std::string(name).rfind("_GLOBAL__sub_I", 0), 0u) << name;
  });
  // Without this, a stripped module would pass with nothing checked.
  EXPECT_GT(functions, 0u) << "module has no symbol table to check";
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
  // The system entry is not exported, so dlsym cannot find it; its address is load base plus
  // e_entry, e.g. 0xf7000000 + 0x1200 = 0xf7001200.
  auto system_entry = reinterpret_cast<SystemEntry>(static_cast<char*>(info.dli_fbase) + entry);
  for (uint32_t reason : {0u, 1u, 2u, 3u}) EXPECT_EQ(system_entry(info.dli_fbase, reason, nullptr), 1);
  dlclose(handle);
}

}  // namespace
