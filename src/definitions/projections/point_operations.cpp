/*
 * Releases a projection object and gives the host its entry points, each of which holds the
 * module's floating-point state while the shared step runs.
 */
#include "definitions/projections/point_operations.hpp"

#include <proj.h>

#include "host/float_state.hpp"
#include "host/memory.hpp"

namespace qvn {

void release_projection_record(CoordSystem* cs) {
  ProjectionFields& fields = projection_of(cs);
  // A PJ refers to its context, so the context goes after them. proj_destroy accepts null, which
  // lets a half-built record be released too.
  proj_destroy(fields.projection);
  for (PJ* geocentric : fields.geocentric) proj_destroy(geocentric);
  if (fields.context != nullptr) proj_context_destroy(fields.context);
  memory_release(cs);
}

XY forward_entry(XY point, CoordSystem* cs) {
  const EntryFloatState float_state;
  return project_forward(point, cs);
}

XY inverse_entry(XY point, CoordSystem* cs) {
  const EntryFloatState float_state;
  return project_inverse(point, cs);
}

void release_entry(CoordSystem* cs) {
  const EntryFloatState float_state;
  release_projection_record(cs);
}

}  // namespace qvn
