#include "host/error_codes.hpp"

#include "host/bridge.hpp"
#include "qvncart_host.hpp"

namespace qvn {
namespace {

// Indexed by the negated code. A transient code marks only the failing point of a
// transform of several points; every other code ends the call.
constexpr bool kTransient[45] = {
    false, false, false, false, false, false, false, false, false, false,  //  0 ..  9
    false, false, false, false, true,  true,  false, true,  true,  true,   // 10 .. 19
    true,  false, false, false, false, false, false, true,  false, false,  // 20 .. 29
    false, false, false, false, false, false, false, false, true,  false,  // 30 .. 39
    false, false, false, false, false,                                     // 40 .. 44
};

// |code| without the overflow of negating the most negative int.
constexpr uint32_t magnitude(int32_t code) {
  return code < 0 ? 0u - static_cast<uint32_t>(code) : static_cast<uint32_t>(code);
}

}  // namespace

bool is_transient(int32_t code) {
  if (code > -1 || code < -44) return false;
  return kTransient[-code];
}

int32_t code_magnitude(int32_t code) { return static_cast<int32_t>(magnitude(code)); }

int32_t message_number(int32_t code) { return static_cast<int32_t>(90u + magnitude(code)); }

void report_error(int32_t code) {
  bridge::error_report(static_cast<int32_t>(kMessageSet), message_number(code));
}

}  // namespace qvn
