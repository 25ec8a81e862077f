#include "definitions/create_service.hpp"

namespace qvn {

// Not built yet: no definition is accepted.
CoordSystem* create_service(const char*, int32_t*) { return nullptr; }

}  // namespace qvn
