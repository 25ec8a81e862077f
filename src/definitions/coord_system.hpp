// The coordinate-system object as the module allocates it: the common part that a
// host may read (qvncart_host.hpp), followed by the fields that the projection layer
// owns.
#pragma once

#include <cmath>
#include <cstdint>

#include "definitions/param_list.hpp"
#include "qvncart_host.hpp"

struct pj_ctx;
struct PJconsts;

namespace qvn {

struct ProjectionRow;

// What the projection layer keeps with an object: its own PROJ context, the PROJ
// projection, the registry row, geocentric conversions made on first use, and what
// the row's checks settled for this definition.
struct ProjectionFields {
  pj_ctx* context;
  PJconsts* projection;
  const ProjectionRow* row;
  PJconsts* geocentric[2];  // [0] the object's defined figure, [1] WGS84
  double central_meridian;  // what the row's forward domain test measures from
  int32_t forward_failure;  // the row's code for PROJ's failures going forward, or its check's
};

// Every object the create service hands out is one of these.
struct ObjectRecord : CoordSystem {
  ProjectionFields projection;
};

inline ProjectionFields& projection_of(CoordSystem* cs) {
  return static_cast<ObjectRecord*>(cs)->projection;
}
inline const ProjectionFields& projection_of(const CoordSystem* cs) {
  return static_cast<const ObjectRecord*>(cs)->projection;
}

// The values that follow from a and es: e, 1/a, 1 - es and its reciprocal.
inline void derive_from_figure(CoordSystem* cs) {
  cs->e = std::sqrt(cs->es);
  cs->ra = 1 / cs->a;
  cs->one_es = 1 - cs->es;
  cs->rone_es = 1 / cs->one_es;
}

}  // namespace qvn
