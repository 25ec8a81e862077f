#include "module/method_table.hpp"

#include "definitions/create_service.hpp"
#include "host/error_codes.hpp"
#include "host/float_state.hpp"
#include "transform/transform_service.hpp"

namespace qvn {
namespace {

// The services as the host calls them: each in the module's floating-point state,
// and none lets a C++ exception of the code it carries out into the host, whose
// frames may have no unwind information (an exception there ends the process). PROJ
// catches its own; this is for any it does not. The call is then abandoned where the
// exception arose: the blocks it had taken stay with the host's memory services, and
// no report is made. (A host routine must not throw: the module's C++ runtime is its
// own, and cannot unwind an exception of the host's.)
CoordSystem* create_entry(const char* definition, int32_t* error) {
  const EntryFloatState float_state;
  try {
    return create_service(definition, error);
  } catch (...) {
    if (error != nullptr) *error = code_magnitude(kUnhandledFailure);
    return nullptr;
  }
}

int32_t transform_entry(CoordSystem* src, CoordSystem* dst, int32_t count, int32_t stride,
                        double* x, double* y, double* z) {
  const EntryFloatState float_state;
  try {
    return transform_service(src, dst, count, stride, x, y, z);
  } catch (...) {
    return kUnhandledFailure;
  }
}

void release_entry() {
  const EntryFloatState float_state;
  release_service();
}

}  // namespace

int32_t fill_method_table(MethodTableHolder* holder) {
  const EntryFloatState float_state;
  MethodTable* table = holder->table;
  table->create = &create_entry;
  table->transform = &transform_entry;
  table->release = &release_entry;
  return 0;
}

// Objects belong to the host's memory services once returned: nothing to do.
void release_service() {}

}  // namespace qvn
