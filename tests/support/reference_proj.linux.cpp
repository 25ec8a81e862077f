// The reference on Linux: the amd64 program, started once per test process and kept
// over two pipes. Doubles cross as their bits in hex, so that nothing is rounded on
// the way.
#include "support/reference_proj.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Each operation is created, used and released by one-line text requests to a child program, and
// its one-line answers are parsed back into results. All operations share one Channel, started by
// the first that needs it, and are told apart by the id the program gave at creation. Answers are
// matched to requests by order alone, so a caller must read all the answers it is owed before
// anyone else sends. A release is the one request for which no answer is read.
extern char** environ;

namespace qvntest {
namespace {

// Points per exchange: the requests of one exchange fit in the pipe, so neither side
// waits on the other while writing.
constexpr size_t kPointsPerExchange = 256;

class Channel {
 public:
  // If the constructor throws, the static stays uninitialised and the next call tries to start the
  // program again.
  static Channel& shared() {
    static Channel channel;
    return channel;
  }

  // The text may only reach the stream's buffer here, so a broken pipe can show as late as the
  // next flush.
  void send(const std::string& text) {
    if (std::fputs(text.c_str(), to_) == EOF) fail("cannot write to");
  }
  void flush() {
    if (std::fflush(to_) != 0) fail("cannot write to");
  }
  // One answer line, without its line end.
  std::string receive() {
    // A request still in the buffer would leave both sides waiting for each other.
    flush();
    // getline allocates and grows line_ as needed and reuses it for later answers; the destructor
    // frees it.
    const ssize_t length = getline(&line_, &size_, from_);
    if (length <= 0) fail("no answer from");
    return std::string(line_, line_[length - 1] == '\n' ? length - 1 : length);
  }

 private:
  Channel() {
    // A reference that ends early shows as a failed write, not as the end of this process.
    signal(SIGPIPE, SIG_IGN);
    int requests[2], answers[2];
    if (pipe2(requests, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) fail("no pipes for");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies on 0 and 1 lose the close-on-exec flag, while the pipe ends they come from keep
    // it and vanish in the child.
    posix_spawn_file_actions_adddup2(&actions, requests[0], 0);
    posix_spawn_file_actions_adddup2(&actions, answers[1], 1);
    char* argv[] = {const_cast<char*>(QVN_PROJ_REFERENCE_EXE), nullptr};
    const int spawned = posix_spawn(&child_, QVN_PROJ_REFERENCE_EXE, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the writing end of the answers, getline would never see end of file
    // after the program ended.
    close(requests[0]);
    close(answers[1]);
    if (spawned != 0) fail("cannot start");
    to_ = fdopen(requests[1], "w");
    from_ = fdopen(answers[0], "r");
    if (to_ == nullptr || from_ == nullptr) fail("no streams for");
  }
  ~Channel() {
    // The order matters: waiting before this close would hang, as the program would still be
    // expecting requests.
    if (to_ != nullptr) std::fclose(to_);  // the end of its input ends the program
    if (child_ > 0) waitpid(child_, nullptr, 0);
    if (from_ != nullptr) std::fclose(from_);
    std::free(line_);
  }

  [[noreturn]] static void fail(const char* what) {
    throw std::runtime_error(std::string(what) + " the reference program " + QVN_PROJ_REFERENCE_EXE);
  }

  pid_t child_ = 0;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  char* line_ = nullptr;
  size_t size_ = 0;
};

// Sixteen digits with leading zeros, so 1.0 becomes 3ff0000000000000.
std::string hex(double v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, std::bit_cast<uint64_t>(v));
  return text;
}

// strtoull skips leading blanks and sets end behind the digits, so repeated calls walk along a
// line of fields.
double from_hex(const char* text, char** end) { return std::bit_cast<double>(uint64_t(std::strtoull(text, end, 16))); }

}  // namespace

struct ReferenceOperation::State {
  int id = -1;
};

ReferenceOperation::ReferenceOperation(const std::string& definition) : state_(std::make_unique<State>()) {
  // A line end inside the definition would split it into two requests and put later answers out of
  // step.
  if (definition.find('\n') != std::string::npos) throw std::invalid_argument("a definition is one line");
  Channel& channel = Channel::shared();
  channel.send("c " + definition + "\n");
  const std::string answer = channel.receive();
  int has_inverse = 0;
  // Creation answers "c id has_inverse"; a refusal answers "r number", which leaves id at -1 and
  // created_ false.
  if (std::sscanf(answer.c_str(), "c %d %d", &state_->id, &has_inverse) == 2) {
    created_ = true;
    has_inverse_ = has_inverse != 0;
  } else if (std::sscanf(answer.c_str(), "r %d", &refusal_) != 1) {
    throw std::runtime_error("the reference program answered: " + answer);
  }
}

ReferenceOperation::~ReferenceOperation() {
  // A refused definition has no id to release.
  if (!created_) return;
  try {
    Channel::shared().send("d " + std::to_string(state_->id) + "\n");
  } catch (const std::exception&) {
    // The next exchange reports a program that has gone.
  }
}

std::vector<ReferencePoint> ReferenceOperation::trans(PJ_DIRECTION direction,
                                                      const std::vector<PJ_COORD>& points) const {
  if (!created_) throw std::logic_error("no operation: PROJ refused the definition");
  Channel& channel = Channel::shared();
  std::vector<ReferencePoint> out;
  out.reserve(points.size());
  // 600 points go as 256, 256 and 88; no points means no exchange and an empty result. A full
  // exchange holds 256 lines of 68 bytes, 17408 in all, plus its header.
  for (size_t first = 0; first < points.size(); first += kPointsPerExchange) {
    const size_t count = std::min(kPointsPerExchange, points.size() - first);
    channel.send("t " + std::to_string(state_->id) + " " + std::to_string(int(direction)) + " " +
                 std::to_string(count) + "\n");
    for (size_t i = first; i < first + count; ++i) {
      const PJ_COORD& p = points[i];
      channel.send(hex(p.v[0]) + " " + hex(p.v[1]) + " " + hex(p.v[2]) + " " + hex(p.v[3]) + "\n");
    }
    for (size_t i = 0; i < count; ++i) {
      const std::string answer = channel.receive();
      char* cursor = const_cast<char*>(answer.c_str());
      ReferencePoint r{};
      for (double& v : r.coord.v) v = from_hex(cursor, &cursor);
      r.error = int(std::strtol(cursor, &cursor, 10));
      // Four coordinates and the error number must use up the whole line; anything left over means
      // the answer was not for a point.
      if (*cursor != '\0') throw std::runtime_error("the reference program answered: " + answer);
      out.push_back(r);
    }
  }
  return out;
}

ReferenceBuild reference_build() {
  Channel& channel = Channel::shared();
  channel.send("v\n");
  const std::string answer = channel.receive();
  ReferenceBuild build;
  char version[64], library[4096];
  // The widths leave room for the terminating null in each buffer, and a blank ends either string.
  if (std::sscanf(answer.c_str(), "v %d %63s %4095s", &build.pointer_bytes, version, library) != 3)
    throw std::runtime_error("the reference program answered: " + answer);
  build.version = version;
  build.library = library;
  return build;
}

// The header's extern declaration gives this constant external linkage; without it a const here
// would be local to this file.
const bool kReferenceHasOtherMath = true;

}  // namespace qvntest
