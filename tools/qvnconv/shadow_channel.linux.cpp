#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "checker_wire.hpp"
#include "shadow_channel.hpp"

extern char** environ;

namespace qvnconv {
namespace {

// Everything, or false when the other end is gone (no SIGPIPE: that would end qvnconv).
bool send_all(int socket, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t sent = ::send(socket, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent, size -= static_cast<size_t>(sent);
  }
  return true;
}

std::string received_all(int socket) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(socket, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<size_t>(got));
  }
}

std::string ending_text(int status) {
  if (WIFSIGNALED(status)) return std::string("by the signal ") + strsignal(WTERMSIG(status));
  return "with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

struct ShadowChannel::State {
  CheckedSide source, destination;
  bool started = false;
  pid_t pid = -1;
  int socket = -1;          // ours: the points go out, the verdict comes in
  std::string unavailable;  // why the checker's process could not start

  void start() {
    started = true;
    // The checker's process runs qvnconv itself, by the path that the link names: to
    // run the link would run whatever loaded qvnconv under a tool (valgrind).
    std::error_code no_path;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", no_path).string();
    if (no_path) {
      unavailable = "qvnconv cannot find itself for its process: " + no_path.message();
      return;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      unavailable = std::string("no socket for its process: ") + std::strerror(errno);
      return;
    }
    std::vector<std::string> words{"qvnconv", std::string(kCheckerArgument)};
    for (const CheckedSide* side : {&source, &destination})
      for (std::string& word : side_arguments(*side)) words.push_back(std::move(word));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The process reads the points from its standard input and writes the verdict to
    // its standard output, both our socket's other end; it has nothing to say on
    // stderr, which would otherwise hold the caller's pipe open after qvnconv ends.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
      ::close(ends[0]);
      unavailable = std::string("its process cannot start: ") + std::strerror(error);
      return;
    }
    socket = ends[0];
  }
};

ShadowChannel::ShadowChannel(CheckedSide source, CheckedSide destination) : state_(std::make_unique<State>()) {
  state_->source = std::move(source), state_->destination = std::move(destination);
}

// Without a finish, the process sees its input end and ends by itself.
ShadowChannel::~ShadowChannel() {
  if (state_->socket >= 0) ::close(state_->socket);
}

void ShadowChannel::send(const std::vector<CheckedPoint>& points) {
  State& state = *state_;
  if (!state.started) state.start();
  if (state.socket < 0) return;
  // A process that is gone is said at the finish, from its verdict cut short.
  if (!send_all(state.socket, points.data(), points.size() * sizeof(CheckedPoint)))
    ::shutdown(state.socket, SHUT_WR);
}

// The verdict is read to its end, which the process writes before its own ending: the
// run does not wait for that (PROJ closing its database and libraries).
CheckVerdict ShadowChannel::finish() {
  State& state = *state_;
  if (!state.unavailable.empty()) return unchecked_verdict(state.unavailable);
  if (state.socket < 0) return {};
  ::shutdown(state.socket, SHUT_WR);
  const std::string text = received_all(state.socket);
  ::close(state.socket);
  state.socket = -1;
  if (std::optional<CheckVerdict> verdict = decode_verdict(text)) {
    ::waitpid(state.pid, nullptr, WNOHANG);
    return std::move(*verdict);
  }
  int status = 0;
  if (::waitpid(state.pid, &status, 0) != state.pid)
    return unchecked_verdict(std::string("its process is lost: ") + std::strerror(errno));
  return unchecked_verdict("its process ended " + ending_text(status) + " before its verdict");
}

int run_checker_process(const std::vector<std::string>& words) {
  const auto sides = sides_from_arguments(words);
  if (!sides) return 2;
  ShadowChecker checker(sides->first, sides->second);
  std::vector<char> buffer(sizeof(CheckedPoint) * 1024);
  size_t held = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer.data() + held, buffer.size() - held);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    held += static_cast<size_t>(got);
    const size_t whole = held / sizeof(CheckedPoint);
    for (size_t i = 0; i < whole; ++i) {
      CheckedPoint point;
      std::memcpy(&point, buffer.data() + i * sizeof point, sizeof point);
      checker.check(point);
    }
    held -= whole * sizeof(CheckedPoint);
    std::memmove(buffer.data(), buffer.data() + whole * sizeof(CheckedPoint), held);
  }
  const std::string text = encode_verdict(checker.verdict());
  const bool sent = send_all(STDOUT_FILENO, text.data(), text.size());
  ::shutdown(STDOUT_FILENO, SHUT_WR);  // the verdict is whole: qvnconv goes on at once
  return sent ? 0 : 1;
}

}  // namespace qvnconv
