#include "line_reader.hpp"

#include <cerrno>
#include <cstring>

namespace qvnconv {
namespace {

constexpr size_t kBlock = 1 << 16;

}  // namespace

LineReader::LineReader(std::FILE* in) : descriptor_(fileno(in)), block_(kBlock) {}

bool LineReader::fill() {
  if (start_ > 0) {  // keep the start of a line that the block cut
    std::memmove(block_.data(), block_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  if (end_ == block_.size()) block_.resize(block_.size() * 2);  // a line longer than the block
  for (;;) {
    const long n = read_input(descriptor_, block_.data() + end_, block_.size() - end_);
    if (n > 0) {
      end_ += static_cast<size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    ended_ = true;
    return false;
  }
}

bool LineReader::next(std::string* line) {
  for (size_t scanned = start_;;) {
    const size_t at = scanned == start_ ? next_newline() : newline_from(scanned);
    if (at != kNone) {
      line->assign(block_.data() + start_, at - start_);
      start_ = at + 1;
      newline_ = kNone;
      return true;
    }
    const size_t seen = end_ - start_;
    if (ended_ || !fill()) {
      if (error_ != 0 || start_ == end_) return false;
      line->assign(block_.data() + start_, end_ - start_);  // a last line without newline
      start_ = end_;
      return true;
    }
    scanned = start_ + seen;
  }
}

size_t LineReader::newline_from(size_t from) const {
  const void* newline = std::memchr(block_.data() + from, '\n', end_ - from);
  return newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - block_.data()) : kNone;
}

// The newline that ends the buffered line, looked for once and kept for next().
size_t LineReader::next_newline() {
  if (newline_ == kNone) newline_ = newline_from(start_);
  return newline_;
}

bool LineReader::would_wait() {
  if (ended_ || next_newline() != kNone) return false;
  return input_would_block(descriptor_);
}

}  // namespace qvnconv
