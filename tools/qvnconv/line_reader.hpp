// Lines of an input file read in large blocks from its descriptor, so that the
// converter knows when no more input is ready: then it writes out what it has before
// it waits (a terminal or a line-by-line pipe gets each answer at once; a file, always
// ready, still goes through in large batches).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qvnconv {

class LineReader {
 public:
  explicit LineReader(std::FILE* in);

  // The next line without its newline; false at the end of the input or when reading
  // failed (error() then holds the errno).
  bool next(std::string* line);
  // True when the next line would have to wait for input that is not there yet.
  bool would_wait();
  int error() const { return error_; }

 private:
  bool fill();
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t newline_from(size_t from) const;  // the first newline at or after from, or kNone
  size_t next_newline();

  int descriptor_;
  std::vector<char> block_;
  size_t start_ = 0, end_ = 0;
  size_t newline_ = kNone;  // the newline that ends the line at start_, when known
  bool ended_ = false;
  int error_ = 0;
};

// The descriptor's part that differs by platform (input_descriptor.<platform>.cpp):
// whether reading it now would block, and one read (bytes read, 0 at the end, -1 with
// errno on failure).
bool input_would_block(int descriptor);
long read_input(int descriptor, char* buffer, size_t size);

}  // namespace qvnconv
