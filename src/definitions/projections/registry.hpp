// The projection registry: one data row per projection identifier. A row names the
// PROJ projection, the projection's own keys with their types, the checks that give
// the module's refusal codes, and the codes PROJ's per-point failures map to.
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"

namespace qvn {

enum class ProjectionKind : uint8_t { kProj, kGeographic, kGeocentric, kPlaceholder };

// One key the projection owns, with its lookup letter in front ("rlat_1", "izone",
// "bsouth", "dh", "so_proj"); it reaches PROJ in the canonical definition.
using KeyName = const char*;

// Checks a definition before PROJ is asked; returns 0 or the refusal code, and may
// leave a non-refusing code (-19) in cs->error.
using SetupCheck = int32_t (*)(CoordSystem* cs);

// A point the projection is undefined at although PROJ answers a number; returns 0
// or the code for it.
using DomainTest = int32_t (*)(const CoordSystem* cs, XY point);

struct ProjectionRow {
  const char* name;           // the identifier `proj` must equal
  int32_t description;        // description message number
  ProjectionKind kind;
  const char* proj_name;      // identifier handed to PROJ
  const KeyName* keys;        // null-ended
  SetupCheck check;           // may be null
  int32_t forward_failure;    // code for PROJ's "outside the domain" going forward
  int32_t inverse_failure;    // the same going back
  DomainTest forward_domain;  // may be null
};

extern const ProjectionRow kProjections[];  // ended by a row without a name

// The projection setup. Called with null: a zero-filled record from host memory with
// the release operation and description number, or null. Called with the record:
// reads the projection's keys, checks, creates the PROJ objects and fills the
// operations; on refusal returns null with the code in *refusal and in cs->error.
// A refusal with a code leaves the record for the caller to release; one without a
// code (ob_tran whose rotated projection refuses) has released it already.
CoordSystem* projection_setup(const ProjectionRow* row, CoordSystem* cs, int32_t* refusal);

}  // namespace qvn
