/*
 * Each call appends one read's bytes to the caller's string, until end or failure stops all
 * further reads.
 */
#include "input_reader.hpp"

#include <cerrno>

namespace qvnconv {

InputReader::InputReader(std::FILE* in) : descriptor_(fileno(in)) {}

size_t InputReader::read_into(std::string& text, size_t room) {
  if (ended_ || room == 0) return 0;
  const size_t had = text.size();
  text.resize(had + room);
  for (;;) {
    const long n = read_input(descriptor_, text.data() + had, room);
    if (n < 0 && errno == EINTR) continue;
    // Drops the unfilled room, all of it on end or failure.
    text.resize(had + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n > 0) return static_cast<size_t>(n);
    if (n < 0) error_ = errno;
    ended_ = true;
    return 0;
  }
}

// After the end read_into returns 0 at once, so nothing waits.
bool InputReader::would_wait() const { return !ended_ && input_would_block(descriptor_); }

}  // namespace qvnconv
