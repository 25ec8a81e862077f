// Bookkeeping for the hardening tests: the objects a test made, the host blocks they
// hold, and the proof that those are all the host still has live.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "qvncart_host.hpp"
#include "support/definition_session.hpp"
#include "object_end.hpp"

namespace qvntest {

// A transform as the host runs it: a math error that the module raises ends the call
// at the host's guard. The result is the call's code, or 0 with the exception code in
// *raised (0 when nothing was raised).
inline int32_t guarded_transform(DefinitionSession& session, qvn::CoordSystem* src, qvn::CoordSystem* dst,
                                 int32_t count, double* x, double* y, double* z, uint32_t* raised) {
  int32_t result = 0;
  qvnhost::RaiseEvent event;
  *raised = session.host.run_guarded([&] { result = session.module->transform(src, dst, count, 1, x, y, z); }, &event)
                ? event.code
                : 0;
  return result;
}

class ObjectLedger {
 public:
  explicit ObjectLedger(DefinitionSession& session) : session_(session) {}
  ~ObjectLedger() { release_all(); }

  qvn::CoordSystem* keep(qvn::CoordSystem* cs) {
    if (cs != nullptr) objects_.push_back(cs);
    return cs;
  }

  // Live host blocks are exactly the kept objects' blocks.
  ::testing::AssertionResult only_objects_live() const {
    size_t held = 0;
    for (const qvn::CoordSystem* cs : objects_) {
      for (const void* block : qvnhost::object_blocks(cs)) {
        if (!session_.host.owns_block(block)) return ::testing::AssertionFailure() << block << " is no live block";
        ++held;
      }
    }
    const size_t live = session_.host.live_blocks();
    if (live != held) return ::testing::AssertionFailure() << live << " live blocks, " << held << " in objects";
    return ::testing::AssertionSuccess();
  }

  void release_all() {
    for (qvn::CoordSystem* cs : objects_) session_.release(cs);
    objects_.clear();
  }

 private:
  DefinitionSession& session_;
  std::vector<qvn::CoordSystem*> objects_;
};

}  // namespace qvntest
