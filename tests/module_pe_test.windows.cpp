// The module file itself, qvncart.dll: a PE32 i386 DLL that exports exactly mcn_main
// and tkvercn1, imports nothing beyond KERNEL32 and msvcrt (of them only the
// functions of the table below: no file, environment or output function, and no math
// function, all of its math being musl's, built into it), enters through the C runtime's DLL start-up, and whose DllMain
// returns success whatever the notification. The module's own objects add no static constructor and no TLS
// callback (the C runtime and the thread library bring their own). Its version
// resource, read as Windows reads it, names the release of the module's own records.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform.hpp"
#include "qvnhost.hpp"
#include "support/module_imports.hpp"

namespace {

std::vector<char> read_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The DLL's headers and sections, with addresses (RVAs) mapped to file offsets.
struct PeFile {
  std::vector<char> bytes;
  const IMAGE_NT_HEADERS32& nt() const {
    const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
    return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos.e_lfanew);
  }
  const IMAGE_SECTION_HEADER* sections() const { return IMAGE_FIRST_SECTION(&nt()); }
  const char* at_rva(DWORD rva) const {
    for (WORD i = 0; i < nt().FileHeader.NumberOfSections; ++i) {
      const IMAGE_SECTION_HEADER& s = sections()[i];
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
        return bytes.data() + s.PointerToRawData + (rva - s.VirtualAddress);
    }
    return nullptr;
  }
  const IMAGE_DATA_DIRECTORY& directory(int index) const { return nt().OptionalHeader.DataDirectory[index]; }

  // The COFF symbol table that the link keeps: name -> RVA of the symbols in sections.
  std::vector<std::pair<std::string, DWORD>> symbols() const {
    std::vector<std::pair<std::string, DWORD>> out;
    const IMAGE_FILE_HEADER& file = nt().FileHeader;
    const char* table = bytes.data() + file.PointerToSymbolTable;
    const char* strings = table + file.NumberOfSymbols * IMAGE_SIZEOF_SYMBOL;
    for (DWORD i = 0; file.PointerToSymbolTable != 0 && i < file.NumberOfSymbols; ++i) {
      const auto& sym = *reinterpret_cast<const IMAGE_SYMBOL*>(table + i * IMAGE_SIZEOF_SYMBOL);
      const std::string name = sym.N.Name.Short != 0 ? std::string(reinterpret_cast<const char*>(sym.N.ShortName),
                                                                   strnlen(reinterpret_cast<const char*>(sym.N.ShortName), 8))
                                                     : std::string(strings + sym.N.Name.Long);
      if (sym.SectionNumber > 0) out.emplace_back(name, sections()[sym.SectionNumber - 1].VirtualAddress + sym.Value);
      i += sym.NumberOfAuxSymbols;
    }
    return out;
  }
  DWORD symbol_rva(const std::string& name) const {
    for (const auto& [n, rva] : symbols())
      if (n == name) return rva;
    return 0;
  }
};

PeFile read_module() {
  PeFile pe{read_bytes(QVNCART_SO)};
  EXPECT_GE(pe.bytes.size(), sizeof(IMAGE_DOS_HEADER));
  EXPECT_EQ(pe.nt().Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(pe.nt().FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(pe.nt().OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_TRUE(pe.nt().FileHeader.Characteristics & IMAGE_FILE_DLL);
  return pe;
}

TEST(ModulePe, ExportsExactlyTheTwoEntryFunctionsUndecorated) {
  const PeFile pe = read_module();
  const auto& exports =
      *reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(pe.at_rva(pe.directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress));
  EXPECT_EQ(exports.NumberOfFunctions, 2u);
  std::set<std::string> names;
  const auto* name_rvas = reinterpret_cast<const DWORD*>(pe.at_rva(exports.AddressOfNames));
  for (DWORD i = 0; i < exports.NumberOfNames; ++i) names.insert(pe.at_rva(name_rvas[i]));
  EXPECT_EQ(names, (std::set<std::string>{"mcn_main", "tkvercn1"}));
}

// The compilers' identification strings of the runtime libraries' objects stay out of
// the DLL (cmake/no_compiler_ident.ld).
TEST(ModulePe, CarriesNoCompilerIdentification) {
  const PeFile pe = read_module();
  const std::string_view bytes(pe.bytes.data(), pe.bytes.size());
  EXPECT_EQ(bytes.find("GCC: ("), std::string_view::npos);
}

TEST(ModulePe, ImportsOnlyKernel32AndMsvcrt) {
  const PeFile pe = read_module();
  std::set<std::string> imported;
  const auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
      pe.at_rva(pe.directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress));
  for (; import != nullptr && import->Name != 0; ++import) imported.insert(lower(pe.at_rva(import->Name)));
  EXPECT_EQ(imported, (std::set<std::string>{"kernel32.dll", "msvcrt.dll"}));
}

// Each imported function by name, with its DLL.
std::vector<qvntest::Import> imports(const PeFile& pe) {
  std::vector<qvntest::Import> out;
  const auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
      pe.at_rva(pe.directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress));
  for (; import != nullptr && import->Name != 0; ++import) {
    const auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA32*>(
        pe.at_rva(import->OriginalFirstThunk != 0 ? import->OriginalFirstThunk : import->FirstThunk));
    for (; thunk != nullptr && thunk->u1.AddressOfData != 0; ++thunk) {
      const bool by_ordinal = IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal);
      const std::string name = by_ordinal ? "#" + std::to_string(IMAGE_ORDINAL32(thunk->u1.Ordinal))
                                          : reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(
                                                pe.at_rva(thunk->u1.AddressOfData))->Name;
      out.push_back({lower(pe.at_rva(import->Name)), name});
    }
  }
  return out;
}

// What the module takes from the system, and why. None of it is arithmetic (the
// module's math functions are musl's, linked into it, and mingw's own x87 math
// library is never linked), and none opens, changes or writes a file, reads the
// environment or writes to a stream or a debugger: the module defines those functions
// itself (kNeverImported below).
const std::vector<qvntest::ImportRow> kImports = {
    {"kernel32.dll", "memory of PROJ, SQLite, the C++ runtime and the thread library",
     "GetProcessHeap HeapAlloc HeapCompact HeapCreate HeapDestroy HeapFree HeapReAlloc HeapSize HeapValidate "
     "LocalFree VirtualProtect VirtualQuery"},
    {"kernel32.dll", "threads, locks and waits of SQLite, PROJ, the C++ runtime and the thread library",
     "CreateEventA CreateMutexA CreateMutexW CreateSemaphoreA DeleteCriticalSection EnterCriticalSection "
     "InitializeCriticalSection LeaveCriticalSection TryEnterCriticalSection InitOnceExecuteOnce ReleaseMutex "
     "ReleaseSemaphore ResetEvent SetEvent WaitForMultipleObjects WaitForSingleObject WaitForSingleObjectEx Sleep "
     "TlsAlloc TlsGetValue TlsSetValue GetCurrentThread GetCurrentThreadId GetThreadContext SetThreadContext "
     "GetThreadPriority SetThreadPriority ResumeThread SuspendThread DuplicateHandle CloseHandle "
     "GetHandleInformation GetCurrentProcess GetCurrentProcessId OpenProcess GetProcessAffinityMask "
     "SetProcessAffinityMask"},
    {"kernel32.dll",
     "modules already loaded or of the system: the C runtime's frame registration with the GCC runtime DLL "
     "when the process has it, msvcrt's own functions, advapi32's random numbers; PROJ's path of the DLL, "
     "every open of which is refused",
     "GetModuleHandleA GetModuleHandleExA GetModuleHandleExW GetModuleHandleW GetProcAddress FreeLibrary "
     "LoadLibraryA LoadLibraryW GetModuleFileNameW"},
    {"kernel32.dll", "errors and exceptions: last errors, their texts, the unwinder's and the thread library's",
     "GetLastError SetLastError FormatMessageA FormatMessageW RaiseException AddVectoredExceptionHandler "
     "RemoveVectoredExceptionHandler IsDebuggerPresent"},
    {"kernel32.dll", "text in the system's code pages (SQLite's names, the C++ runtime)",
     "MultiByteToWideChar WideCharToMultiByte IsDBCSLeadByteEx AreFileApisANSI"},
    {"kernel32.dll", "time and the machine (SQLite, the C++ runtime, the thread library)",
     "GetSystemInfo GetSystemTime GetSystemTimeAsFileTime GetTickCount GetTickCount64 QueryPerformanceCounter "
     "SystemTimeToFileTime"},
    {"msvcrt.dll", "memory of PROJ, SQLite and the C++ runtime", "malloc calloc realloc free"},
    {"msvcrt.dll", "strings and characters",
     "memchr memcmp memcpy memmove memset strcat strchr strcmp strcoll strcpy strcspn strerror strlen strncat "
     "strncmp strncpy strrchr strstr strxfrm _strdup _stricmp _strnicmp tolower toupper towlower towupper "
     "isalpha isgraph islower isspace isupper isxdigit iswctype wcscoll wcslen wcsxfrm __mb_cur_max"},
    {"msvcrt.dll", "numbers read from and written as text", "strtol strtoul atoi _ultoa"},
    {"msvcrt.dll",
     "the standard streams' addresses, which reach only the module's own stream functions, none of which "
     "writes",
     "_iob"},
    {"msvcrt.dll", "locales and time of the C++ runtime and SQLite", "setlocale localeconv strftime wcsftime localtime time"},
    {"msvcrt.dll", "the C run time: start-up, errors, locks and threads",
     "_errno _initterm _lock _unlock _beginthreadex _endthreadex"},
    {"msvcrt.dll",
     "ends for a broken invariant only: the DLL start-up's failure, the C++ runtime's std::terminate and "
     "its to_chars checks, PROJ's checks of its non-null holders, the thread library's check of a lock in "
     "use; no exception leaves an entry point to reach std::terminate",
     "_amsg_exit _assert abort exit"},
    {"msvcrt.dll", "the thread library's way out of a thread that ends itself", "_setjmp3 longjmp"},
};

// Functions the module defines for the code it carries, so that no import of them is
// left: files by name and by handle (refused), the standard streams and output
// (nothing written), the debugger (no message) and the environment (empty). The rest
// of the list names what no code of the module calls now and must never call.
constexpr const char* kNeverImported[] = {
    "getenv", "_wgetenv", "_putenv", "_wputenv", "GetEnvironmentVariableA", "GetEnvironmentVariableW",
    "GetEnvironmentStrings", "GetEnvironmentStringsW", "ExpandEnvironmentStringsA", "ExpandEnvironmentStringsW",
    "SetEnvironmentVariableA", "SetEnvironmentVariableW", "fopen", "_wfopen", "_fdopen", "freopen", "_wfreopen",
    "_open", "_wopen", "_sopen", "_wsopen", "_stat64", "_wstat64", "_fstat64", "_access", "_waccess", "_mkdir",
    "_wmkdir", "_rmdir", "_wrmdir", "_unlink", "_wunlink", "remove", "_wremove", "rename", "_wrename", "_read",
    "_write", "_close", "_lseeki64", "_filelengthi64", "_getcwd", "_wgetcwd", "fclose", "fflush", "fread", "fwrite",
    "fputc", "fputs", "fgets", "fgetc", "getc", "putc", "puts", "putchar", "ungetc", "getwc", "putwc", "ungetwc",
    "fprintf", "printf", "vfprintf", "vprintf", "fwprintf", "perror", "setvbuf", "_fileno", "CreateFileA",
    "CreateFileW", "CreateFile2", "DeleteFileA", "DeleteFileW", "GetFileAttributesA", "GetFileAttributesW",
    "GetFileAttributesExA", "GetFileAttributesExW", "GetFullPathNameA", "GetFullPathNameW", "GetTempPathA",
    "GetTempPathW", "GetTempFileNameA", "GetTempFileNameW", "GetDiskFreeSpaceA", "GetDiskFreeSpaceW",
    "FindFirstFileA", "FindFirstFileW", "FindFirstFileExW", "MoveFileA", "MoveFileW", "MoveFileExW",
    "CopyFileA", "CopyFileW", "CreateDirectoryA", "CreateDirectoryW", "RemoveDirectoryA", "RemoveDirectoryW",
    "GetCurrentDirectoryA", "GetCurrentDirectoryW", "SetCurrentDirectoryA", "SetCurrentDirectoryW", "ReadFile",
    "WriteFile", "SetFilePointer", "SetFilePointerEx", "SetEndOfFile", "FlushFileBuffers", "GetFileSize",
    "GetFileSizeEx", "LockFile", "LockFileEx", "UnlockFile", "UnlockFileEx", "CreateFileMappingA",
    "CreateFileMappingW", "MapViewOfFile", "FlushViewOfFile", "UnmapViewOfFile", "GetStdHandle",
    "WriteConsoleA", "WriteConsoleW", "OutputDebugStringA", "OutputDebugStringW", "CreateProcessA",
    "CreateProcessW", "WinExec", "ExitProcess", "TerminateProcess", "FatalAppExitA", "FatalExit", "_exit",
    "_cexit", "system", "_wsystem", "_popen", "_wpopen"};

TEST(ModulePe, ImportsNoFileEnvironmentOrOutputFunction) {
  const std::vector<qvntest::Import> found = imports(read_module());
  ASSERT_GT(found.size(), 50u);
  for (const qvntest::Import& import : found)
    for (const char* name : kNeverImported)
      EXPECT_NE(import.function, name) << import.library;
}

TEST(ModulePe, ImportsOnlyTheTabledFunctionsAndNoMath) {
  const std::vector<qvntest::Import> found = imports(read_module());
  ASSERT_GT(found.size(), 50u);
  qvntest::expect_tabled_imports(found, kImports);
}

// The link map (qvncart.map, -Wl,--cref) names the file that defined each function
// the link resolved: every math function came from musl's archive, none from mingw's
// math library or an msvcrt.dll import, for the module's own code, PROJ, SQLite and
// the C++ runtime alike.
TEST(ModulePe, EveryMathFunctionIsMusls) { qvntest::expect_math_from(QVNCART_LINK_MAP, "libmusl_math.a("); }

// The entry is the C runtime's DLL start-up, which runs the static constructors of
// what the module carries and then DllMain; DllMain answers success to every reason.
TEST(ModulePe, EntersThroughTheRuntimeStartUpAndDllMainReturnsSuccess) {
  const PeFile pe = read_module();
  const DWORD entry = pe.nt().OptionalHeader.AddressOfEntryPoint;
  ASSERT_NE(entry, 0u);
  EXPECT_EQ(entry, pe.symbol_rva("_DllMainCRTStartup@12"));
  const DWORD dll_main = pe.symbol_rva("_DllMain@12");
  ASSERT_NE(dll_main, 0u);

  std::string why;
  void* handle = qvnhost::open_module_file(QVNCART_SO, &why);
  ASSERT_NE(handle, nullptr) << why;
  auto call = reinterpret_cast<BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID)>(static_cast<char*>(handle) + dll_main);
  for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
    EXPECT_EQ(call(static_cast<HINSTANCE>(handle), reason, nullptr), TRUE) << reason;
  EXPECT_EQ(qvnhost::module_export(handle, "DllMain"), nullptr);
  qvnhost::close_module_file(handle);
}

// A COFF object of the module's own code: section names, long ones through the string
// table ("/n").
std::vector<std::string> section_names(const std::string& object) {
  const auto& file = *reinterpret_cast<const IMAGE_FILE_HEADER*>(object.data());
  const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(object.data() + sizeof file +
                                                                       file.SizeOfOptionalHeader);
  const char* strings = object.data() + file.PointerToSymbolTable + file.NumberOfSymbols * IMAGE_SIZEOF_SYMBOL;
  std::vector<std::string> names;
  for (WORD i = 0; i < file.NumberOfSections; ++i) {
    std::string name(reinterpret_cast<const char*>(sections[i].Name),
                     strnlen(reinterpret_cast<const char*>(sections[i].Name), IMAGE_SIZEOF_SHORT_NAME));
    if (name.size() > 1 && name[0] == '/') name = strings + std::stoul(name.substr(1));
    names.push_back(name);
  }
  return names;
}

TEST(ModulePe, ModuleCodeHasNoStaticConstructorsOrTlsCallbacks) {
  const std::vector<char> archive = read_bytes(QVNCART_CORE_ARCHIVE);
  const std::string bytes(archive.begin(), archive.end());
  ASSERT_EQ(bytes.compare(0, 8, "!<arch>\n"), 0);
  constexpr size_t kHeader = 60;  // name 16, dates and modes 32, size 10, end mark 2
  size_t objects = 0;
  for (size_t at = 8; at + kHeader <= bytes.size();) {
    const size_t size = std::stoul(bytes.substr(at + 48, 10));
    const std::string name = bytes.substr(at, 16);
    if (name.rfind("/ ", 0) != 0 && name.rfind("//", 0) != 0) {
      ++objects;
      for (const std::string& section : section_names(bytes.substr(at + kHeader, size))) {
        EXPECT_NE(section.rfind(".ctors", 0), 0u) << section;
        EXPECT_NE(section.rfind(".CRT$XL", 0), 0u) << section;
      }
    }
    at += kHeader + size + (size & 1);
  }
  EXPECT_GT(objects, 10u);
}

// One text of the resource's string table (US English, Unicode), "" when absent.
std::string version_text(const std::vector<char>& info, const std::string& name) {
  void* value = nullptr;
  UINT length = 0;
  const std::string path = "\\StringFileInfo\\040904B0\\" + name;
  if (!VerQueryValueA(info.data(), path.c_str(), &value, &length) || length == 0) return "";
  return std::string(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
}

std::string first_copyright_line(const std::string& path) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Copyright ", 0) == 0) return line;
  return "";
}

TEST(ModulePe, VersionResourceNamesTheRecordsRelease) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(QVNCART_SO, &ignored);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(QVNCART_SO, 0, size, info.data()));

  qvnhost::Host host;
  std::string why;
  const auto module = qvnhost::Module::load(host, QVNCART_SO, &why);
  ASSERT_NE(module, nullptr) << why;
  const auto* image = static_cast<const char*>(module->image_information());
  const std::string release(image + 32, strnlen(image + 32, 6));  // the short release number
  EXPECT_EQ(release, QVN_PROJECT_VERSION);
  uint32_t record[26] = {};
  module->version(record);
  const std::string release_full = reinterpret_cast<const char*>(static_cast<uintptr_t>(record[0]));
  EXPECT_EQ(release_full.rfind(release, 0), 0u) << release_full;

  EXPECT_EQ(version_text(info, "FileVersion"), release);
  EXPECT_EQ(version_text(info, "ProductVersion"), release);
  // The fixed part: major.minor.patch in three of the four 16-bit numbers.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%u.%u.%u", unsigned{HIWORD(fixed->dwFileVersionMS)},
                unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)});
  EXPECT_EQ(numbers, release);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

  // The module descriptor's name without its filling blank.
  const char* const* descriptors = nullptr;
  std::memcpy(&descriptors, image + 84, sizeof descriptors);
  const char* descriptor = descriptors[0];
  EXPECT_EQ(version_text(info, "ProductName"), std::string(descriptor + 12, 7));
  const std::string file = QVNCART_SO;
  EXPECT_EQ(version_text(info, "OriginalFilename"), file.substr(file.find_last_of("/\\") + 1));
  const std::string copyright = first_copyright_line(QVN_SOURCE_DIR "/LICENSE");
  ASSERT_FALSE(copyright.empty());
  EXPECT_EQ(version_text(info, "LegalCopyright"), copyright);
  const std::string company = version_text(info, "CompanyName");
  EXPECT_FALSE(company.empty());
  EXPECT_NE(copyright.find(company), std::string::npos) << company;
  EXPECT_FALSE(version_text(info, "FileDescription").empty());
}

// qvnconv.exe carries a version resource of its own, of the same release.
TEST(ModulePe, QvnconvVersionResourceNamesTheRelease) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(QVNCONV_EXE, &ignored);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(QVNCONV_EXE, 0, size, info.data()));
  EXPECT_EQ(version_text(info, "FileVersion"), QVN_PROJECT_VERSION);
  EXPECT_EQ(version_text(info, "ProductVersion"), QVN_PROJECT_VERSION);
  EXPECT_EQ(version_text(info, "OriginalFilename"), "qvnconv.exe");
  EXPECT_EQ(version_text(info, "LegalCopyright"), first_copyright_line(QVN_SOURCE_DIR "/LICENSE"));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

}  // namespace
