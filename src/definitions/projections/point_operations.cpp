#include "definitions/projections/point_operations.hpp"

#include <proj.h>

#include "host/memory.hpp"

namespace qvn {

void release_projection_record(CoordSystem* cs) {
  ProjectionFields& fields = projection_of(cs);
  proj_destroy(fields.projection);
  for (PJ* geocentric : fields.geocentric) proj_destroy(geocentric);
  if (fields.context != nullptr) proj_context_destroy(fields.context);
  memory_release(cs);
}

}  // namespace qvn
