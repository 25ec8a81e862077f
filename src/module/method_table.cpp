#include "module/method_table.hpp"

#include "definitions/create_service.hpp"
#include "transform/transform_service.hpp"

namespace qvn {

int32_t fill_method_table(MethodTableHolder* holder) {
  MethodTable* table = holder->table;
  table->create = &create_service;
  table->transform = &transform_service;
  table->release = &release_service;
  return 0;
}

// Objects belong to the host's memory services once returned: nothing to do.
void release_service() {}

}  // namespace qvn
