// The projection registry: one data row per projection identifier. A row names the
// projection's own keys with their types, the check that gives the module's refusal
// codes, and the codes PROJ's per-point failures map to. The identifier itself is
// what PROJ receives after "+proj=".
#pragma once

#include <cstdint>

#include "definitions/coord_system.hpp"
#include "definitions/outcome.hpp"
#include "host/error_codes.hpp"

namespace qvn {

enum class ProjectionKind : uint8_t { kProj, kGeographic, kGeocentric };

// One key the projection owns, with its lookup letter in front ("rlat_1", "izone",
// "bsouth", "dh"); it reaches PROJ in the canonical definition when present. A key
// holding "%d" stands for the numbered keys 1 to 3, formed by the host format
// routine ("rlat_%d": "rlat_1", "rlat_2", "rlat_3"). Text keys ("s") reach PROJ only
// when their value is a plain word (letters, digits, "_", ".", "-").
using KeyName = const char*;

struct SetupWork;  // the keys as read and the definition PROJ will receive

// Checks a definition before PROJ is asked: goes on, fails with a refusal code, or
// ends quietly for a refusal without a code of its own. It may leave a non-refusing
// code (-19) in cs->error.
using SetupCheck = Outcome (*)(CoordSystem* cs, SetupWork& work);

// A point the projection is undefined at although PROJ answers a number; returns 0
// or the code for it.
using DomainTest = int32_t (*)(const CoordSystem* cs, XY point);

// Rows name only what differs from these defaults (designated initializers).
struct ProjectionRow {
  const char* name = nullptr;                  // the identifier `proj` must equal, and PROJ's name
  int32_t description = 0;                     // description message number
  ProjectionKind kind = ProjectionKind::kProj;
  const KeyName* keys = nullptr;               // null-ended
  SetupCheck check = nullptr;
  int32_t forward_failure = kOutsideDomain;    // code for PROJ's "outside the domain" going forward (a check may choose another)
  int32_t inverse_failure = kOutsideDomain;    // the same going back
  DomainTest forward_domain = nullptr;
  bool inverse = true;                         // PROJ has an inverse operation for it
};

extern const ProjectionRow kProjections[];  // ended by a row without a name

// The row whose identifier equals name (padded comparison), or null.
const ProjectionRow* find_projection(const char* name);

// A zero-filled record from host memory with the row's release operation and
// description number, or null.
CoordSystem* new_projection_record(const ProjectionRow* row);

// The projection setup of a record whose common fields are filled: reads the
// projection's keys, checks, creates the PROJ objects and fills the operations.
// Goes on, fails with a refusal code, or ends quietly for a refusal without a code of
// its own (ob_tran whose rotated projection refuses, or PROJ's refusal). It never
// releases the record: the caller does, once, on every refusal.
Outcome projection_setup(const ProjectionRow* row, CoordSystem* cs);

}  // namespace qvn
