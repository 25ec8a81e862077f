// Where the points checked go: to a checker (shadow_checker.hpp) that opens PROJ apart
// from the conversion, so that no point waits for PROJ's start-up.
//
// On Linux the checker is a second qvnconv process. PROJ's shared library pulls in some
// forty others, and each mapping and protection change of their loading makes the
// kernel stop every thread of the process that loads them, to flush its address
// translations: done beside the converting threads, the loading cost a million-point
// run 3 to 5% of its time, in a process of its own nothing measurable. On Windows PROJ
// is linked in, and the checker is a thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shadow_checker.hpp"

namespace qvnconv {

class ShadowChannel {
 public:
  ShadowChannel(CheckedSide source, CheckedSide destination);
  ~ShadowChannel();
  ShadowChannel(const ShadowChannel&) = delete;
  ShadowChannel& operator=(const ShadowChannel&) = delete;

  // Hands points over, starting the checker with the first ones; waits while the
  // checker is far behind. Calls must not overlap.
  void send(const std::vector<CheckedPoint>& points);
  // The verdict on every point sent, once the checker has seen them all; no verdict
  // when nothing was sent.
  CheckVerdict finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The run of the checker's process (Linux): the words after kCheckerArgument name the
// two sides; the points come on the standard input, the verdict goes to the standard
// output.
int run_checker_process(const std::vector<std::string>& words);

}  // namespace qvnconv
