// A host with the real module loaded, for tests and benchmarks that create
// coordinate-system objects: each creation records the error variable and the
// messages reported, and objects can be given back the way the host's memory
// services would end them. A module that cannot be loaded aborts the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvncart_host.hpp"
#include "qvnhost.hpp"

namespace qvntest {

struct Created {
  qvn::CoordSystem* cs = nullptr;
  int32_t error = 0;
  std::vector<int64_t> messages;  // message numbers of the error reports, in order
};

class DefinitionSession {
 public:
  // record_calls false: the host records no call (benchmarks), from loading on.
  explicit DefinitionSession(bool record_calls = true);
  ~DefinitionSession();

  Created create(const char* definition, int32_t error_in = 0);
  // Everything the object holds, its PROJ objects included.
  void release(qvn::CoordSystem* cs);

  qvnhost::Host host;
  std::unique_ptr<qvnhost::Module> module;
};

// The value a failed point carries.
bool is_module_missing(double v);

}  // namespace qvntest
