// The C library's file-system, stream and output functions, as the module defines
// them for the code it carries (PROJ's file manager, SQLite's operating-system layer,
// the C++ runtime's streams and its terminate message): every one refuses, so that
// the module file holds no call that could open, change or write a file of the host,
// nor write to the host's standard streams, whatever a definition or the host's
// environment names. The link binds those calls here; the module file exports none
// of them. Written without the C library's headers: only the names and the calling
// convention matter, and a refusal reads none of its arguments.
#include <cerrno>
#include <cstddef>

namespace {

int refused(int error) {
  errno = error;
  return -1;
}

}  // namespace

extern "C" {

// No standard stream: the module's references to them are to these empty ones.
void* stdin = nullptr;
void* stdout = nullptr;
void* stderr = nullptr;

// Files, by name or descriptor.
int open(const char*, int, ...) { return refused(EACCES); }
int open64(const char*, int, ...) { return refused(EACCES); }
int access(const char*, int) { return refused(EACCES); }
int stat64(const char*, void*) { return refused(EACCES); }
int lstat64(const char*, void*) { return refused(EACCES); }
int fstat64(int, void*) { return refused(EBADF); }
int mkdir(const char*, unsigned) { return refused(EACCES); }
int rmdir(const char*) { return refused(EACCES); }
int unlink(const char*) { return refused(EACCES); }
int rename(const char*, const char*) { return refused(EACCES); }
int utimes(const char*, const void*) { return refused(EACCES); }
int fchmod(int, unsigned) { return refused(EBADF); }
int fchown(int, unsigned, unsigned) { return refused(EBADF); }
int fsync(int) { return refused(EBADF); }
int close(int) { return refused(EBADF); }
int fcntl64(int, int, ...) { return refused(EBADF); }
int ioctl(int, unsigned long, ...) { return refused(EBADF); }
long long lseek64(int, long long, int) { return refused(EBADF); }
int ftruncate64(int, long long) { return refused(EBADF); }
long readlink(const char*, char*, size_t) { return refused(EACCES); }
char* getcwd(char*, size_t) {
  refused(EACCES);
  return nullptr;
}
long read(int, void*, size_t) { return refused(EBADF); }
long write(int, const void*, size_t) { return refused(EBADF); }
long writev(int, const void*, int) { return refused(EBADF); }

// C streams: none can be opened, and the standard ones are empty.
void* fopen64(const char*, const char*) {
  refused(EACCES);
  return nullptr;
}
void* fdopen(int, const char*) {
  refused(EBADF);
  return nullptr;
}
int fclose(void*) { return refused(EBADF); }
int fflush(void*) { return refused(EBADF); }
int fileno(void*) { return refused(EBADF); }
int setvbuf(void*, char*, int, size_t) { return refused(EBADF); }
int fseek(void*, long, int) { return refused(EBADF); }
int fseeko64(void*, long long, int) { return refused(EBADF); }
long ftell(void*) { return refused(EBADF); }
long long ftello64(void*) { return refused(EBADF); }
size_t fread(void*, size_t, size_t, void*) {
  refused(EBADF);
  return 0;
}
size_t fwrite(const void*, size_t, size_t, void*) {
  refused(EBADF);
  return 0;
}
int fputs(const char*, void*) { return refused(EBADF); }
int fputc(int, void*) { return refused(EBADF); }
int putc(int, void*) { return refused(EBADF); }
int getc(void*) { return refused(EBADF); }
int ungetc(int, void*) { return refused(EBADF); }
unsigned getwc(void*) { return static_cast<unsigned>(refused(EBADF)); }
unsigned putwc(wchar_t, void*) { return static_cast<unsigned>(refused(EBADF)); }
unsigned ungetwc(unsigned, void*) { return static_cast<unsigned>(refused(EBADF)); }
int fprintf(void*, const char*, ...) { return refused(EBADF); }
int __fprintf_chk(void*, int, const char*, ...) { return refused(EBADF); }

}  // extern "C"
