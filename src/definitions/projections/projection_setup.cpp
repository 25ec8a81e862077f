#include <proj.h>

#include <cmath>

#include "definitions/projections/canonical_definition.hpp"
#include "definitions/projections/definition_text.hpp"
#include "definitions/projections/point_operations.hpp"
#include "definitions/projections/proj_context.hpp"
#include "definitions/projections/registry.hpp"
#include "definitions/projections/setup_work.hpp"
#include "host/error_codes.hpp"
#include "host/memory.hpp"

namespace qvn {
namespace {

// The projection's keys and check, then PROJ's object from the canonical definition.
Outcome set_up_with_proj(const ProjectionRow* row, CoordSystem* cs) {
  DefinitionText text;
  text.append("+proj=");
  text.append(row->name);
  SetupWork work{{}, &text, row};
  read_own_keys(*row, cs, &work.keys);
  projection_of(cs).central_meridian = cs->lon_0;
  if (row->check != nullptr) {
    const Outcome checked = row->check(cs, work);
    if (!checked.goes_on()) return checked;
  }
  // PROJ refuses a central latitude past a pole for every projection: the same
  // latitude limit that a point's range test holds, and its code.
  if (std::fabs(angle_for_proj(cs->lat_0)) > M_PI_2) return kCoordinateOutOfRange;
  if (!append_own_keys(work.keys, &text)) return Outcome::quiet();
  // Without a figure every point would land on the false origin.
  if (!(cs->a > 0)) return kBadRadius;
  append_common_part(cs, &text);
  if (!text.complete()) return Outcome::quiet();

  PJ* projection = proj_create(projection_of(cs).context, text.c_str());
  if (projection == nullptr) return Outcome::quiet();
  projection_of(cs).projection = projection;
  cs->forward = forward_entry;
  // From the registry: PROJ's own answer (proj_pj_info) first builds the operation's
  // whole definition text again, which costs a create as much as the module's checks.
  cs->inverse = work.inverse_of->inverse ? inverse_entry : nullptr;
  return kOk;
}

}  // namespace

CoordSystem* new_projection_record(const ProjectionRow* row) {
  auto* cs = static_cast<CoordSystem*>(memory_allocate(sizeof(ObjectRecord)));
  if (cs == nullptr) return nullptr;
  cs->release = release_entry;
  cs->description = row->description;
  projection_of(cs).row = row;
  projection_of(cs).forward_failure = row->forward_failure;
  return cs;
}

Outcome projection_setup(const ProjectionRow* row, CoordSystem* cs) {
  projection_of(cs).context = make_quiet_context();
  if (projection_of(cs).context == nullptr) return Outcome::quiet();
  switch (row->kind) {
    case ProjectionKind::kGeographic:
      cs->is_geographic = 1;
      cs->es = 0;
      return kOk;
    case ProjectionKind::kGeocentric:
      cs->is_geocentric = 1;
      return kOk;
    default:
      return set_up_with_proj(row, cs);
  }
}

}  // namespace qvn
