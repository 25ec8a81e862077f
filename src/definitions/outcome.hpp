// How a step of the create service ends: it goes on, it fails with a code that the
// caller is told, or it ends quietly with no code to tell (the host had no memory for
// an entry, or a projection refused without a code of its own). The create service
// stops at the first step that does not go on and ends the call by that outcome.
#pragma once

#include <cstdint>

#include "qvncart_host.hpp"

namespace qvn {

class [[nodiscard]] Outcome {
 public:
  // A code is an outcome: 0 goes on, any other code fails with it.
  constexpr Outcome(int32_t code) : code_(code) {}
  Outcome(bool) = delete;  // a yes or no is no code
  static constexpr Outcome quiet() { return Outcome(kOk, true); }

  constexpr bool goes_on() const { return code_ == kOk && !quiet_; }
  constexpr bool is_quiet() const { return quiet_; }
  constexpr int32_t code() const { return code_; }  // 0 when it goes on or ends quietly

 private:
  constexpr Outcome(int32_t code, bool quiet) : code_(code), quiet_(quiet) {}
  int32_t code_;
  bool quiet_ = false;
};

}  // namespace qvn
