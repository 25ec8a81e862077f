// The file-system, stream, output and environment functions of msvcrt.dll and
// KERNEL32, as the module defines them for the code it carries (PROJ's file manager,
// SQLite's operating-system layer, the C++ runtime's file streams, the thread
// library's messages): every one refuses or finds nothing, so that the DLL holds no
// call that could open, change or write a file of the host, write to the host's
// standard streams or a debugger, or read the host's environment, whatever a
// definition or the host's environment names.
//
// Code compiled against the platform's headers calls a DLL function through its
// import pointer (__imp_ and the symbol); other code calls the symbol itself. Each
// refusal is defined under both, so the link takes no import library's member for it
// and the DLL imports none of them. Written without the platform's headers: only the
// names and the calling conventions matter, and a refusal reads none of its arguments.
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace {

int refused(int error) {
  errno = error;
  return -1;
}

constexpr unsigned long kNotSupported = 50;  // ERROR_NOT_SUPPORTED: nothing retries it
void* const kInvalidHandle = reinterpret_cast<void*>(-1);

}  // namespace

extern "C" {

// msvcrt.dll, C calling convention.
char* getenv(const char*) { return nullptr; }  // an empty environment

void* fopen(const char*, const char*) {
  refused(EACCES);
  return nullptr;
}
void* _wfopen(const wchar_t*, const wchar_t*) {
  refused(EACCES);
  return nullptr;
}
void* _fdopen(int, const char*) {
  refused(EBADF);
  return nullptr;
}
int _wstat64(const wchar_t*, void*) { return refused(EACCES); }
int _fstat64(int, void*) { return refused(EBADF); }
int _wmkdir(const wchar_t*) { return refused(EACCES); }
int _wrename(const wchar_t*, const wchar_t*) { return refused(EACCES); }
int _wunlink(const wchar_t*) { return refused(EACCES); }
int _read(int, void*, unsigned) { return refused(EBADF); }
int _write(int, const void*, unsigned) { return refused(EBADF); }
int _close(int) { return refused(EBADF); }
long long _lseeki64(int, long long, int) { return refused(EBADF); }
long long _filelengthi64(int) { return refused(EBADF); }
// The POSIX names of the same functions, which the C++ runtime calls.
void* fdopen(int, const char*) __attribute__((alias("_fdopen")));
int read(int, void*, unsigned) __attribute__((alias("_read")));
int write(int, const void*, unsigned) __attribute__((alias("_write")));
int close(int) __attribute__((alias("_close")));

// C streams: none can be opened, and nothing is written to or read from the standard
// ones, whose addresses reach only these functions.
constexpr int kEndOfFile = -1;
constexpr unsigned short kEndOfWideFile = 0xFFFF;
int fclose(void*) { return kEndOfFile; }
int fflush(void*) { return kEndOfFile; }
int fgetpos(void*, void*) { return refused(EBADF); }
int fsetpos(void*, const void*) { return refused(EBADF); }
size_t fread(void*, size_t, size_t, void*) { return 0; }
size_t fwrite(const void*, size_t, size_t, void*) { return 0; }
int fputc(int, void*) { return kEndOfFile; }
int fputs(const char*, void*) { return kEndOfFile; }
int getc(void*) { return kEndOfFile; }
int putc(int, void*) { return kEndOfFile; }
int putchar(int) { return kEndOfFile; }
int ungetc(int, void*) { return kEndOfFile; }
unsigned short getwc(void*) { return kEndOfWideFile; }
unsigned short putwc(wchar_t, void*) { return kEndOfWideFile; }
unsigned short ungetwc(unsigned short, void*) { return kEndOfWideFile; }
int setvbuf(void*, char*, int, size_t) { return -1; }
int _fileno(void*) { return refused(EBADF); }
int fileno(void*) __attribute__((alias("_fileno")));
int fprintf(void*, const char*, ...) { return -1; }
int printf(const char*, ...) { return -1; }
int vfprintf(void*, const char*, __builtin_va_list) { return -1; }

// KERNEL32, the system's calling convention. A refusal sets the thread's last error
// as the system's own failures do.
#define QVN_SYSTEM __attribute__((stdcall))
void QVN_SYSTEM SetLastError(unsigned long);

// Files by name: none is made, opened, found or removed, and no folder is named.
void* QVN_SYSTEM CreateFileA(const char*, unsigned long, unsigned long, void*, unsigned long, unsigned long,
                             void*) {
  return SetLastError(kNotSupported), kInvalidHandle;
}
void* QVN_SYSTEM CreateFileW(const wchar_t*, unsigned long, unsigned long, void*, unsigned long, unsigned long,
                             void*) {
  return SetLastError(kNotSupported), kInvalidHandle;
}
int QVN_SYSTEM DeleteFileA(const char*) { return SetLastError(kNotSupported), 0; }
int QVN_SYSTEM DeleteFileW(const wchar_t*) { return SetLastError(kNotSupported), 0; }
unsigned long QVN_SYSTEM GetFileAttributesA(const char*) { return SetLastError(kNotSupported), 0xFFFFFFFFul; }
unsigned long QVN_SYSTEM GetFileAttributesW(const wchar_t*) { return SetLastError(kNotSupported), 0xFFFFFFFFul; }
int QVN_SYSTEM GetFileAttributesExW(const wchar_t*, int, void*) { return SetLastError(kNotSupported), 0; }
unsigned long QVN_SYSTEM GetFullPathNameA(const char*, unsigned long, char*, char**) {
  return SetLastError(kNotSupported), 0;
}
unsigned long QVN_SYSTEM GetFullPathNameW(const wchar_t*, unsigned long, wchar_t*, wchar_t**) {
  return SetLastError(kNotSupported), 0;
}
unsigned long QVN_SYSTEM GetTempPathA(unsigned long, char*) { return SetLastError(kNotSupported), 0; }
unsigned long QVN_SYSTEM GetTempPathW(unsigned long, wchar_t*) { return SetLastError(kNotSupported), 0; }
int QVN_SYSTEM GetDiskFreeSpaceA(const char*, void*, void*, void*, void*) { return SetLastError(kNotSupported), 0; }
int QVN_SYSTEM GetDiskFreeSpaceW(const wchar_t*, void*, void*, void*, void*) {
  return SetLastError(kNotSupported), 0;
}

// Files by handle: no file handle can exist, and nothing is written to any handle.
int QVN_SYSTEM ReadFile(void*, void*, unsigned long, unsigned long*, void*) { return SetLastError(kNotSupported), 0; }
int QVN_SYSTEM WriteFile(void*, const void*, unsigned long, unsigned long*, void*) {
  return SetLastError(kNotSupported), 0;
}
unsigned long QVN_SYSTEM SetFilePointer(void*, long, long*, unsigned long) {
  return SetLastError(kNotSupported), 0xFFFFFFFFul;
}
int QVN_SYSTEM SetEndOfFile(void*) { return SetLastError(kNotSupported), 0; }
int QVN_SYSTEM FlushFileBuffers(void*) { return SetLastError(kNotSupported), 0; }
unsigned long QVN_SYSTEM GetFileSize(void*, unsigned long*) { return SetLastError(kNotSupported), 0xFFFFFFFFul; }
int QVN_SYSTEM LockFile(void*, unsigned long, unsigned long, unsigned long, unsigned long) {
  return SetLastError(kNotSupported), 0;
}
int QVN_SYSTEM UnlockFile(void*, unsigned long, unsigned long, unsigned long, unsigned long) {
  return SetLastError(kNotSupported), 0;
}
int QVN_SYSTEM LockFileEx(void*, unsigned long, unsigned long, unsigned long, unsigned long, void*) {
  return SetLastError(kNotSupported), 0;
}
int QVN_SYSTEM UnlockFileEx(void*, unsigned long, unsigned long, unsigned long, void*) {
  return SetLastError(kNotSupported), 0;
}
void* QVN_SYSTEM CreateFileMappingW(void*, void*, unsigned long, unsigned long, unsigned long, const wchar_t*) {
  return SetLastError(kNotSupported), nullptr;
}
void* QVN_SYSTEM MapViewOfFile(void*, unsigned long, unsigned long, unsigned long, size_t) {
  return SetLastError(kNotSupported), nullptr;
}
int QVN_SYSTEM FlushViewOfFile(const void*, size_t) { return SetLastError(kNotSupported), 0; }
int QVN_SYSTEM UnmapViewOfFile(const void*) { return SetLastError(kNotSupported), 0; }

// No message to a debugger.
void QVN_SYSTEM OutputDebugStringA(const char*) {}
void QVN_SYSTEM OutputDebugStringW(const wchar_t*) {}

}  // extern "C"

// The import pointers, one for each function above.
#define QVN_IMPORT(function, symbol)                                                                   \
  extern "C" __attribute__((used)) const void* const qvn_import_##function __asm__("__imp_" symbol) = \
      reinterpret_cast<const void*>(&function);
QVN_IMPORT(getenv, "_getenv")
QVN_IMPORT(fopen, "_fopen")
QVN_IMPORT(_wfopen, "__wfopen")
QVN_IMPORT(_fdopen, "__fdopen")
QVN_IMPORT(_wstat64, "__wstat64")
QVN_IMPORT(_fstat64, "__fstat64")
QVN_IMPORT(_wmkdir, "__wmkdir")
QVN_IMPORT(_wrename, "__wrename")
QVN_IMPORT(_wunlink, "__wunlink")
QVN_IMPORT(_read, "__read")
QVN_IMPORT(_write, "__write")
QVN_IMPORT(_close, "__close")
QVN_IMPORT(_lseeki64, "__lseeki64")
QVN_IMPORT(_filelengthi64, "__filelengthi64")
QVN_IMPORT(fdopen, "_fdopen")
QVN_IMPORT(read, "_read")
QVN_IMPORT(write, "_write")
QVN_IMPORT(close, "_close")
QVN_IMPORT(fileno, "_fileno")
QVN_IMPORT(fclose, "_fclose")
QVN_IMPORT(fflush, "_fflush")
QVN_IMPORT(fgetpos, "_fgetpos")
QVN_IMPORT(fsetpos, "_fsetpos")
QVN_IMPORT(fread, "_fread")
QVN_IMPORT(fwrite, "_fwrite")
QVN_IMPORT(fputc, "_fputc")
QVN_IMPORT(fputs, "_fputs")
QVN_IMPORT(getc, "_getc")
QVN_IMPORT(putc, "_putc")
QVN_IMPORT(putchar, "_putchar")
QVN_IMPORT(ungetc, "_ungetc")
QVN_IMPORT(getwc, "_getwc")
QVN_IMPORT(putwc, "_putwc")
QVN_IMPORT(ungetwc, "_ungetwc")
QVN_IMPORT(setvbuf, "_setvbuf")
QVN_IMPORT(_fileno, "__fileno")
QVN_IMPORT(fprintf, "_fprintf")
QVN_IMPORT(printf, "_printf")
QVN_IMPORT(vfprintf, "_vfprintf")
QVN_IMPORT(CreateFileA, "_CreateFileA@28")
QVN_IMPORT(CreateFileW, "_CreateFileW@28")
QVN_IMPORT(DeleteFileA, "_DeleteFileA@4")
QVN_IMPORT(DeleteFileW, "_DeleteFileW@4")
QVN_IMPORT(GetFileAttributesA, "_GetFileAttributesA@4")
QVN_IMPORT(GetFileAttributesW, "_GetFileAttributesW@4")
QVN_IMPORT(GetFileAttributesExW, "_GetFileAttributesExW@12")
QVN_IMPORT(GetFullPathNameA, "_GetFullPathNameA@16")
QVN_IMPORT(GetFullPathNameW, "_GetFullPathNameW@16")
QVN_IMPORT(GetTempPathA, "_GetTempPathA@8")
QVN_IMPORT(GetTempPathW, "_GetTempPathW@8")
QVN_IMPORT(GetDiskFreeSpaceA, "_GetDiskFreeSpaceA@20")
QVN_IMPORT(GetDiskFreeSpaceW, "_GetDiskFreeSpaceW@20")
QVN_IMPORT(ReadFile, "_ReadFile@20")
QVN_IMPORT(WriteFile, "_WriteFile@20")
QVN_IMPORT(SetFilePointer, "_SetFilePointer@16")
QVN_IMPORT(SetEndOfFile, "_SetEndOfFile@4")
QVN_IMPORT(FlushFileBuffers, "_FlushFileBuffers@4")
QVN_IMPORT(GetFileSize, "_GetFileSize@8")
QVN_IMPORT(LockFile, "_LockFile@20")
QVN_IMPORT(UnlockFile, "_UnlockFile@20")
QVN_IMPORT(LockFileEx, "_LockFileEx@24")
QVN_IMPORT(UnlockFileEx, "_UnlockFileEx@20")
QVN_IMPORT(CreateFileMappingW, "_CreateFileMappingW@24")
QVN_IMPORT(MapViewOfFile, "_MapViewOfFile@20")
QVN_IMPORT(FlushViewOfFile, "_FlushViewOfFile@8")
QVN_IMPORT(UnmapViewOfFile, "_UnmapViewOfFile@4")
QVN_IMPORT(OutputDebugStringA, "_OutputDebugStringA@4")
QVN_IMPORT(OutputDebugStringW, "_OutputDebugStringW@4")
