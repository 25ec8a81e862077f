// An input file read in large blocks straight from its descriptor, so that the
// converter knows when no more input is ready: then it writes out what it has before
// it waits (a terminal or a line-by-line pipe gets each answer at once; a file, always
// ready, still goes through in large batches).
#pragma once

#include <cstdio>
#include <string>

namespace qvnconv {

class InputReader {
 public:
  explicit InputReader(std::FILE* in);

  // Appends what one read gives, at most `room` bytes, to `text`; 0 at the end of the
  // input or when reading failed (error() then holds the errno).
  size_t read_into(std::string& text, size_t room);
  // True when a read now would have to wait for input that is not there yet.
  bool would_wait() const;
  int error() const { return error_; }

 private:
  int descriptor_;
  bool ended_ = false;
  bool at_start_ = true;  // no byte read yet
  int error_ = 0;
};

// The descriptor's part that differs by platform (input_descriptor.<platform>.cpp):
// whether reading it now would block, and one read (bytes read, 0 at the end, -1 with
// errno on failure).
bool input_would_block(int descriptor);
long read_input(int descriptor, char* buffer, size_t size);

}  // namespace qvnconv
