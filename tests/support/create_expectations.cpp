/*
 * Each helper makes one create call through the caller's session and judges the object, the code
 * and the reported messages together.
 */
#include "support/create_expectations.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace qvntest {

void expect_refused(DefinitionSession& session, const char* definition, int32_t error,
                    int32_t message) {
  SCOPED_TRACE(definition);
  const Created c = session.create(definition);
  EXPECT_EQ(c.cs, nullptr);
  EXPECT_EQ(c.error, error);
  if (message == 0) {
    EXPECT_TRUE(c.messages.empty());
  } else {
    EXPECT_EQ(c.messages, std::vector<int64_t>{message});
  }
  // This counts every block of the session's host, so objects made earlier must be released before
  // the call.
  EXPECT_EQ(session.host.live_blocks(), 0u);
}

void expect_fault_in_object(DefinitionSession& session, const char* definition,
                            int32_t object_error) {
  SCOPED_TRACE(definition);
  const Created c = session.create(definition);
  // ASSERT leaves the function here, which keeps the null object from being read below.
  ASSERT_NE(c.cs, nullptr);
  EXPECT_EQ(c.error, 0);
  EXPECT_TRUE(c.messages.empty());
  EXPECT_EQ(c.cs->error, object_error);
  session.release(c.cs);
}

Created create_failing_allocation(DefinitionSession& session, const char* definition, uint64_t n) {
  session.host.fail_allocation_at(n);
  Created c = session.create(definition);
  // Reset before anything else runs: a create call with fewer than n allocations would otherwise
  // leave the refusal waiting for later ones.
  session.host.fail_allocation_at(0);
  if (c.cs != nullptr) session.release(c.cs);
  c.cs = nullptr;
  return c;
}

}  // namespace qvntest
