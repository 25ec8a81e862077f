#include <poll.h>
#include <unistd.h>

#include "input_reader.hpp"

namespace qvnconv {

bool input_would_block(int descriptor) {
  pollfd request{descriptor, POLLIN, 0};
  return poll(&request, 1, 0) == 0;  // nothing readable, no end, no error yet
}

long read_input(int descriptor, char* buffer, size_t size) { return read(descriptor, buffer, size); }

}  // namespace qvnconv
