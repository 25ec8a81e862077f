#include <io.h>
#include <windows.h>

#include "input_reader.hpp"

namespace qvnconv {

// A pipe with nothing in it, or a console, would make the reader wait; a file never. A
// pipe that cannot be asked (wine's pipes from the Unix side) counts as waiting: the
// cost is one flush of the output per block read.
bool input_would_block(int descriptor) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      return !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available == 0;
    }
    case FILE_TYPE_CHAR:
      return true;
    default:
      return false;
  }
}

long read_input(int descriptor, char* buffer, size_t size) {
  return _read(descriptor, buffer, static_cast<unsigned>(size < 0x40000000 ? size : 0x40000000));
}

}  // namespace qvnconv
