/*
 * Builds the process's host on first use and gives fuzz targets its error reports and a check of
 * its live blocks. The routine installed for error reports updates one file-wide record, and
 * take_reports returns that record and empties it. A caller that wants the reports of one input
 * alone must therefore drain it beforehand.
 */
#include "fuzz_host.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "definitions/param_list.hpp"
#include "module/entry.hpp"
#include "object_end.hpp"

namespace qvnfuzz {
namespace {

Reports g_reports{};

int32_t QVN_BRIDGE_ABI count_report(uint32_t, uint32_t, int32_t set, int32_t message) {
  g_reports = {g_reports.count + 1, set, message};
  return 0;
}

}  // namespace

qvnhost::Host& host() {
  static qvnhost::Host* the_host = [] {
    auto* h = new qvnhost::Host;
    h->record_calls = false;
    // Installed before mcn_main receives the context, so a report made during start-up is counted
    // too.
    h->set_routine(qvn::kErrorReport, reinterpret_cast<qvn::HostRoutine>(&count_report));
    mcn_main(h->context(), 0);
    return h;
  }();
  return *the_host;
}

Reports take_reports() {
  const Reports seen = g_reports;
  g_reports = {};
  return seen;
}

void finding(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::fputs("FINDING: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
  std::abort();
}

void expect_only_objects(size_t baseline, const std::vector<const qvn::CoordSystem*>& objects) {
  size_t held = 0;
  for (const qvn::CoordSystem* cs : objects) {
    for (const void* block : qvnhost::object_blocks(cs)) {
      if (!host().owns_block(block)) finding("object %p holds %p, which is no live host block", cs, block);
      // A block reached through two objects counts twice here, so sharing shows up as a mismatch
      // below.
      ++held;
    }
  }
  const size_t live = host().live_blocks();
  if (live != baseline + held)
    finding("%zu live host blocks, expected %zu before the input and %zu in objects", live, baseline, held);
}

void release_object(qvn::CoordSystem* cs) { qvnhost::end_object(host(), cs); }

}  // namespace qvnfuzz
