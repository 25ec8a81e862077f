// The host's raise routine, reached as qvncart reaches it. Whether it returns can only
// be seen by raising: that is qvnprobe_raise's work, which the host calls where it
// lands a raise. The probe counts the raises it made and those that came back.
#include "host/checked_math.hpp"
#include "host/host_state.hpp"
#include "raise.hpp"
#include "report.hpp"

namespace qvnprobe {
namespace {

struct RaiseCounts {
  int32_t made;
  int32_t returned;
  int32_t without_routine;  // calls that found no routine to raise through
};
constinit RaiseCounts g_raises{0, 0, 0};

// The link of the chain that is missing, or null when it leads to a routine.
const char* missing_link() {
  const qvn::RaiseFirst* first = qvn::raise_chain();
  if (first == nullptr) return "the record at context byte 328";
  if (first->second == nullptr) return "the record at byte 744 of the first";
  if (first->second->cell == nullptr) return "the cell at byte 96 of the second";
  if (*first->second->cell == nullptr) return "the routine in the cell";
  return nullptr;
}

}  // namespace

int32_t raise_as_qvncart() {
  if (missing_link() != nullptr) {
    ++g_raises.without_routine;
    return kRaiseNoRoutine;
  }
  ++g_raises.made;
  qvn::checked_asin(2.0);  // a domain error: the host's raise routine takes control
  ++g_raises.returned;
  return kRaiseReturned;
}

void check_raise(Report& report) {
  const char* missing = missing_link();
  if (missing != nullptr) {
    report.line(false, Rule::kRaiseChain, Text().put("no routine: ").put(missing).put(" is null"));
  } else {
    report.line(true, Rule::kRaiseChain, Text().put("context byte 328 leads to a routine"));
  }
  Text seen;
  if (g_raises.made == 0) {
    seen.put(g_raises.without_routine != 0 ? "not checked: qvnprobe_raise found no routine to raise through"
                                           : "not checked: qvnprobe_raise was not called before the report");
  } else if (g_raises.returned != 0) {
    seen.number(g_raises.returned).put(" of ").number(g_raises.made).put(" raises returned to the module");
  } else {
    seen.put("none of ").number(g_raises.made).put(" raises returned to the module");
  }
  report.line(g_raises.made != 0 && g_raises.returned == 0, Rule::kRaiseLanding, seen);
}

}  // namespace qvnprobe
