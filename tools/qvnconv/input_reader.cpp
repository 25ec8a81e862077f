#include "input_reader.hpp"

#include <cerrno>

namespace qvnconv {

InputReader::InputReader(std::FILE* in) : descriptor_(fileno(in)) {}

size_t InputReader::read_into(std::string& text, size_t room) {
  if (ended_ || room == 0) return 0;
  const size_t had = text.size();
  text.resize(had + room);
  for (;;) {
    long n = read_input(descriptor_, text.data() + had, room);
    if (n < 0 && errno == EINTR) continue;
    // A byte-order mark at the start of the input is no part of its first line.
    const bool first = at_start_ && n > 0;
    if (first) at_start_ = false;
    if (first && n >= 3 && text.compare(had, 3, "\xEF\xBB\xBF") == 0) {
      text.erase(had, 3);
      n -= 3;
      text.resize(had + room);
      if (n == 0) continue;  // the mark was all that this read gave
    }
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
