// The same bits everywhere: the grid program (tests/programs/grid_bits) converts the
// whole projection registry in each host state it knows, and every run must give the
// native default run's stream exactly (results, codes, failed points, raises), end
// normally and leave the caller's floating-point state as it was after every call.
// GRID_BITS_COMMAND names another program to run in its states, for example the
// Windows one under wine; the reference stays the native default run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.hpp"

namespace {

constexpr int kTimeoutSeconds = 120;  // a run takes seconds, under wine or a sanitizer too
constexpr int kDifferencesShown = 12;
constexpr int kDefinitionsShown = 40;
constexpr int kFaultLinesShown = 8;

bool is_definition(const std::string& line) { return line.rfind("def ", 0) == 0; }
// Lines of results begin with the 16 hex digits of the point; every other line names
// what follows it.
bool is_point(const std::string& line) {
  if (line.size() <= 16 || line[16] != ' ') return false;
  return std::all_of(line.begin(), line.begin() + 16,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

struct StateRun {
  int status = -1;  // the exit status; 124 for a run that was ended after the time-out
  std::string errors;
};

// Runs `command state` and hands each line of its output to take.
template <typename Take>
StateRun run_state(const std::string& command, const std::string& state, Take take) {
  const std::string errors =
      ::testing::TempDir() + "grid_bits_" + state + "_" + std::to_string(getpid()) + ".err";
  const std::string line =
      "timeout -k 10 " + std::to_string(kTimeoutSeconds) + " " + command + " " + state + " 2>" + errors;
  StateRun run;
  std::FILE* out = popen(line.c_str(), "r");
  if (out == nullptr) return run;
  char* text = nullptr;
  size_t size = 0;
  ssize_t length;
  while ((length = getline(&text, &size, out)) > 0) {
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
    take(std::string(text, length));
  }
  std::free(text);
  const int status = pclose(out);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = qvntest::read_file(errors);
  std::remove(errors.c_str());
  return run;
}

// The reference cut into its definitions, each from its "def" line to the next.
struct Reference {
  std::vector<std::vector<std::string>> definitions;
  size_t lines = 0;
  void take(const std::string& line) {
    if (is_definition(line) || definitions.empty()) definitions.emplace_back();
    definitions.back().push_back(line);
    ++lines;
  }
};

// One state's stream against the reference, a definition at a time, so that a
// definition whose create gives another answer (and so other blocks) does not shift
// the rest.
class Comparison {
 public:
  Comparison(const Reference& reference, std::string state)
      : reference_(reference), state_(std::move(state)) {}

  void take(const std::string& line) {
    if (is_definition(line) && !current_.empty()) close_definition();
    current_.push_back(line);
  }

  std::string verdict(const StateRun& run) {
    if (!current_.empty()) close_definition();
    if (seen_ < reference_.definitions.size()) {
      ended_early_ = true;
      for (size_t k = seen_; k < reference_.definitions.size(); ++k)
        differing_ += reference_.definitions[k].size();
    }
    if (run.status == 0 && differing_ == 0 && !ended_early_) return "";
    std::ostringstream text;
    text << "state " << state_ << ": exit status " << run.status;
    if (run.status == 124) text << " (still running after " << kTimeoutSeconds << " s)";
    text << ", " << differing_ << " of " << reference_.lines << " lines differ from the default's";
    if (ended_early_)
      text << ", the output ends after " << seen_ << " of " << reference_.definitions.size()
           << " definitions";
    text << "\n";
    if (!per_definition_.empty()) {
      text << "  definitions that differ (" << per_definition_.size() << "), lines each:";
      int shown = 0;
      for (const auto& [label, count] : per_definition_) {
        if (shown++ == kDefinitionsShown) {
          text << " ...";
          break;
        }
        text << " [" << label << "] " << count << ";";
      }
      text << "\n";
    }
    for (const std::string& d : shown_) text << d;
    // The first faults the program names, and its crash report.
    std::istringstream errors(run.errors);
    int shown = 0;
    for (std::string line; std::getline(errors, line);)
      if (shown++ < kFaultLinesShown || line.rfind("crash:", 0) == 0) text << "  stderr: " << line << "\n";
    return text.str();
  }

 private:
  void close_definition() {
    const size_t k = seen_++;
    if (k >= reference_.definitions.size()) {
      differing_ += current_.size();
      note("(beyond the reference)", "", current_[0], "no definition");
      current_.clear();
      return;
    }
    const std::vector<std::string>& expected = reference_.definitions[k];
    const std::string label = expected[0].substr(4, expected[0].find(" |") - 4);
    const std::string title = expected[0].substr(4);  // the label and both definitions
    size_t differing = 0;
    if (expected.size() != current_.size()) {
      differing = std::max(expected.size(), current_.size());
      size_t first = 0;
      while (first < expected.size() && first < current_.size() && expected[first] == current_[first])
        ++first;
      note(title, "other blocks from line " + std::to_string(first),
           first < expected.size() ? expected[first] : "(end)",
           first < current_.size() ? current_[first] : "(end)");
    } else {
      std::string block;
      size_t block_start = 0;
      for (size_t i = 0; i < expected.size(); ++i) {
        if (!is_point(expected[i])) block = expected[i], block_start = i;
        if (expected[i] == current_[i]) continue;
        ++differing;
        const std::string where = is_point(expected[i]) ? block.substr(0, block.find(' ')) + " point " +
                                                              std::to_string(i - block_start - 1)
                                                        : "line " + std::to_string(i);
        note(title, where, expected[i], current_[i]);
      }
    }
    if (differing > 0) per_definition_[label] = differing;
    differing_ += differing;
    current_.clear();
  }

  void note(const std::string& title, const std::string& where, const std::string& expected,
            const std::string& got) {
    if (shown_.size() >= kDifferencesShown) return;
    shown_.push_back("  " + title + ", " + where + ":\n    native default: " + expected + "\n    " + state_ +
                     ": " + got + "\n");
  }

  const Reference& reference_;
  const std::string state_;
  std::vector<std::string> current_;
  size_t seen_ = 0;
  size_t differing_ = 0;
  bool ended_early_ = false;
  std::map<std::string, size_t> per_definition_;
  std::vector<std::string> shown_;
};

std::vector<std::string> states_of(const std::string& command) {
  std::vector<std::string> states;
  run_state(command, "--states", [&](const std::string& line) { states.push_back(line); });
  return states;
}

TEST(GridBits, EveryHostStateGivesTheDefaultsBits) {
  Reference reference;
  const StateRun native =
      run_state(GRID_BITS_EXE, "default", [&](const std::string& line) { reference.take(line); });
  ASSERT_TRUE(native.status == 0 || native.status == 1)
      << "the native default run: exit status " << native.status << "\n"
      << native.errors;
  EXPECT_EQ(native.status, 0) << "the native default run changes the caller's floating-point state:\n"
                              << native.errors.substr(0, 2000);
  ASSERT_GT(reference.definitions.size(), 300u);

  const char* other = std::getenv("GRID_BITS_COMMAND");
  const std::string command = other != nullptr && *other != '\0' ? other : GRID_BITS_EXE;
  const std::vector<std::string> states = states_of(command);
  ASSERT_GE(states.size(), 12u) << "no state list from " << command;

  // Each state runs as a process of its own, as many at once as there are processors.
  std::vector<std::string> verdicts(states.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned parallel = std::max(2u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < std::min<size_t>(parallel, states.size()); ++w) {
    workers.emplace_back([&] {
      for (size_t k; (k = next++) < states.size();) {
        Comparison comparison(reference, states[k]);
        const StateRun run =
            run_state(command, states[k], [&](const std::string& line) { comparison.take(line); });
        verdicts[k] = comparison.verdict(run);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::string& verdict : verdicts)
    if (!verdict.empty()) ADD_FAILURE() << command << "\n" << verdict;
}

}  // namespace
