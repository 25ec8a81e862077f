// The host session that the strace test traces: it loads the module, then creates an
// object for every definition made from the module's tables and transforms with each,
// between two marks that it writes itself, so that the trace between them is the
// module's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/hardening_definitions.hpp"
#include "support/hardening_support.hpp"
#include "programs/quiet_marks.hpp"

namespace {

void mark(const std::string& text) {
  const std::string line = text + "\n";
  if (write(2, line.data(), line.size()) != ssize_t(line.size())) std::abort();
}

}  // namespace

int main() {
  const std::vector<std::string> definitions = qvntest::table_definitions();
  qvntest::DefinitionSession session;  // the module is loaded here
  qvntest::ObjectLedger ledger(session);
  std::fflush(nullptr);
  mark(qvntest::kQuietBegin);
  int objects = 0, transforms = 0;
  qvn::CoordSystem* wgs84 = ledger.keep(session.create("+proj=latlong +datum=WGS84").cs);
  for (const std::string& definition : definitions) {
    qvn::CoordSystem* cs = ledger.keep(session.create(definition.c_str()).cs);
    if (cs == nullptr || wgs84 == nullptr) continue;
    ++objects;
    for (bool heights : {false, true}) {
      double x[] = {0.1, 0.15, -0.2}, y[] = {0.8, 0.7, 0.3}, z[] = {0, 10, 20};
      uint32_t raised = 0;
      qvntest::guarded_transform(session, wgs84, cs, 3, x, y, heights ? z : nullptr, &raised);
      qvntest::guarded_transform(session, cs, wgs84, 3, x, y, heights ? z : nullptr, &raised);
      transforms += 2;
    }
  }
  mark(std::string(qvntest::kQuietEnd) + " objects=" + std::to_string(objects) + " transforms=" + std::to_string(transforms));
  return 0;
}
