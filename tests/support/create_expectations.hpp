// Expectations on one create call that several test files share: a refusal with its
// code and report, a fault that stays in an accepted object, and a call made with
// one host allocation refused.
#pragma once

#include <cstdint>

#include "support/definition_session.hpp"

namespace qvntest {

// The definition is refused: no object, error in the caller's variable, the one
// report message (none when message is 0), and all host memory back.
void expect_refused(DefinitionSession& session, const char* definition, int32_t error,
                    int32_t message);

// The definition is accepted without a code or a report, and the object keeps
// object_error, the fault one of its keys left.
void expect_fault_in_object(DefinitionSession& session, const char* definition,
                            int32_t object_error);

// The create call with the host's nth allocation from now refused. An object made
// all the same is given back at once: the result's cs is then null.
Created create_failing_allocation(DefinitionSession& session, const char* definition, uint64_t n);

}  // namespace qvntest
