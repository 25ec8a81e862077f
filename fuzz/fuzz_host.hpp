// The host a fuzzer process runs the module's code against, and the bookkeeping that
// proves an input left nothing behind but the objects it returned.
#pragma once

#include <cstddef>
#include <vector>

#include "qvncart_host.hpp"
#include "qvnhost.hpp"

namespace qvnfuzz {

// One host per process, its context handed to mcn_main, no call record (it would
// grow with every input).
qvnhost::Host& host();

// The error reports the module made since the last call: how many, and the message
// set and number of the last one.
struct Reports {
  int count;
  int32_t set;
  int32_t message;
};
Reports take_reports();

// Prints the finding and aborts, so libFuzzer keeps the input.
[[noreturn]] void finding(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Fails unless the live host blocks are exactly `baseline` plus the blocks of the
// objects given (each one a block the host handed out).
void expect_only_objects(size_t baseline, const std::vector<const qvn::CoordSystem*>& objects);

// Gives an object's memory back: its release operation destroys its PROJ objects and
// record, the host's own free routine takes its entries and grid list.
void release_object(qvn::CoordSystem* cs);

}  // namespace qvnfuzz
