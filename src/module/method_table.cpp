#include "module/method_table.hpp"

#include "definitions/create_service.hpp"
#include "host/float_state.hpp"
#include "transform/transform_service.hpp"

namespace qvn {
namespace {

// The services as the host calls them: each in the module's floating-point state.
CoordSystem* create_entry(const char* definition, int32_t* error) {
  const EntryFloatState float_state;
  return create_service(definition, error);
}

int32_t transform_entry(CoordSystem* src, CoordSystem* dst, int32_t count, int32_t stride,
                        double* x, double* y, double* z) {
  const EntryFloatState float_state;
  return transform_service(src, dst, count, stride, x, y, z);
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
