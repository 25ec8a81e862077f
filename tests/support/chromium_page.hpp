// A page in headless Chromium (Debian's chromium), driven over the DevTools pipe:
// the browser reads commands on descriptor 3 and writes answers on descriptor 4,
// each a JSON text ended by a NUL byte. Enough of the protocol for a test: open a
// page, run an expression in it, take a screenshot.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvntest {

class ChromiumPage {
 public:
  // Starts the browser with a fresh profile in `profile` (its output goes to `log`)
  // and opens an empty page of the given size.
  ChromiumPage(const std::string& profile, const std::string& log, int width, int height) {
    int commands[2], answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      dup2(commands[0], 3);
      dup2(answers[1], 4);
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      for (int fd = 5; fd < 64; ++fd) close(fd);
      const std::string data = "--user-data-dir=" + profile;
      std::vector<const char*> args = {"chromium", "--headless", "--disable-gpu", "--no-first-run",
                                       "--disable-background-networking", "--disable-component-update",
                                       "--disable-sync", data.c_str(), "--remote-debugging-pipe"};
      if (geteuid() == 0) args.push_back("--no-sandbox");  // Chromium refuses to run as root otherwise
      args.push_back("about:blank");
      args.push_back(nullptr);
      execvp(args[0], const_cast<char* const*>(args.data()));
      _exit(127);
    }
    close(commands[0]);
    close(answers[1]);
    to_ = commands[1];
    from_ = answers[0];
    const std::string target = string_field(call("Target.createTarget", R"({"url":"about:blank"})"), "targetId");
    session_ = string_field(call("Target.attachToTarget", R"({"targetId":")" + target + R"(","flatten":true})"),
                            "sessionId");
    call("Page.enable", "{}", session_);
    call("Emulation.setDeviceMetricsOverride",
         R"({"width":)" + std::to_string(width) + R"(,"height":)" + std::to_string(height) +
             R"(,"deviceScaleFactor":1,"mobile":false})",
         session_);
  }

  ~ChromiumPage() {
    if (pid_ <= 0) return;
    send(R"({"id":)" + std::to_string(++next_id_) + R"(,"method":"Browser.close"})");
    close(to_);
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
      ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
      if (!ended) usleep(50000);
    }
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(from_);
  }

  // Navigates and waits for the page's load event (all of its images fetched).
  void open(const std::string& url) {
    call("Page.navigate", R"({"url":")" + url + R"("})", session_);
    wait_for_event("Page.loadEventFired");
  }

  // The value of an expression that gives a string without quotes or backslashes.
  std::string evaluate(const std::string& expression) {
    return string_field(call("Runtime.evaluate", R"({"expression":")" + expression + R"(","returnByValue":true})",
                             session_),
                        "value");
  }

  // The visible part of the page as PNG bytes.
  std::string screenshot() {
    return base64_decoded(string_field(call("Page.captureScreenshot", R"({"format":"png"})", session_), "data"));
  }

 private:
  static constexpr std::chrono::seconds kPatience{120};

  void send(const std::string& message) {
    const std::string framed = message + '\0';
    for (size_t done = 0; done < framed.size();) {
      const ssize_t n = write(to_, framed.data() + done, framed.size() - done);
      if (n <= 0) throw std::runtime_error("the browser closed its pipe");
      done += static_cast<size_t>(n);
    }
  }

  // The next message, waiting until the deadline.
  std::string receive(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      const size_t end = buffer_.find('\0');
      if (end != std::string::npos) {
        std::string message = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return message;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{from_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
        throw std::runtime_error("no answer from the browser in time");
      char chunk[65536];
      const ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("the browser closed its pipe");
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // Sends a command and returns its answer; events that arrive meanwhile are kept.
  std::string call(const std::string& method, const std::string& params, const std::string& session = "") {
    const int id = ++next_id_;
    std::string message = R"({"id":)" + std::to_string(id) + R"(,"method":")" + method + R"(","params":)" + params;
    if (!session.empty()) message += R"(,"sessionId":")" + session + '"';
    send(message + "}");
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      std::string answer = receive(deadline);
      if (answer.find(R"("method":)") != std::string::npos && answer.find(R"("id":)") == std::string::npos) {
        events_.push_back(std::move(answer));
        continue;
      }
      if (answer.find(R"({"id":)" + std::to_string(id) + ",") != 0) continue;
      if (answer.find(R"("error":)") != std::string::npos) throw std::runtime_error(method + ": " + answer);
      return answer;
    }
  }

  void wait_for_event(const std::string& name) {
    const std::string mark = R"("method":")" + name + '"';
    for (const std::string& e : events_)
      if (e.find(mark) != std::string::npos) return;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;)
      if (receive(deadline).find(mark) != std::string::npos) return;
  }

  static std::string string_field(const std::string& json, const std::string& name) {
    const std::string key = '"' + name + R"(":")";
    const size_t at = json.find(key);
    if (at == std::string::npos) throw std::runtime_error("no " + name + " in " + json.substr(0, 200));
    const size_t start = at + key.size();
    return json.substr(start, json.find('"', start) - start);
  }

  static std::string base64_decoded(const std::string& text) {
    std::string out;
    int bits = 0, value = 0;
    for (const char c : text) {
      int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+' ? 62 : c == '/' ? 63 : -1;
      if (v < 0) continue;
      value = (value << 6) | v;
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out.push_back(static_cast<char>((value >> bits) & 0xFF));
      }
    }
    return out;
  }

  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  int next_id_ = 0;
  std::string session_, buffer_;
  std::deque<std::string> events_;
};

}  // namespace qvntest
