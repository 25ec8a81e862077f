/*
 * A session loads the module into its own host once; each create call then starts from an empty
 * call record and collects its messages from that record afterwards. Without recording, the
 * messages stay empty.
 */
#include "support/definition_session.hpp"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qvncart_host.hpp"
#include "object_end.hpp"

namespace qvntest {

DefinitionSession::DefinitionSession(bool record_calls) {
  host.record_calls = record_calls;
  std::string why;
  module = qvnhost::Module::load(host, QVNCART_SO, &why);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load the module: %s\n", why.c_str());
    std::abort();
  }
}

// Members are destroyed in reverse order, so the module goes while its host still exists.
DefinitionSession::~DefinitionSession() = default;

Created DefinitionSession::create(const char* definition, int32_t error_in) {
  host.clear_calls();
  Created result;
  result.error = error_in;
  result.cs = module->create(definition, &result.error);
  for (const qvnhost::Call& call : host.calls_to(qvn::kErrorReport)) {
    if (call.args.size() == 2 && call.args[0] == qvn::kMessageSet)
      result.messages.push_back(call.args[1]);
  }
  return result;
}

void DefinitionSession::release(qvn::CoordSystem* cs) { qvnhost::end_object(host, cs); }

// Compares bits, because a NaN never equals itself under ==.
bool is_module_missing(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits == std::bit_cast<uint64_t>(qvn::kMissingValue);
}

}  // namespace qvntest
