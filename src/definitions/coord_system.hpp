// The coordinate-system object: the common part that the create service fills,
// followed by the fields that the projection layer owns.
#pragma once

#include <cmath>
#include <cstdint>

#include "definitions/param_list.hpp"

struct pj_ctx;
struct PJconsts;

namespace qvn {

struct CoordSystem;
struct GridRecord;
struct ProjectionRow;

struct XY {
  double x, y;
};

// One point through the projection; clears/sets cs->error; a failed point gives the
// missing value.
using PointOperation = XY (*)(XY point, CoordSystem* cs);
using ReleaseOperation = void (*)(CoordSystem* cs);

enum DatumType : int32_t {
  kDatumUnknown = 0,
  kDatum3Param = 1,
  kDatum7Param = 2,
  kDatumGridShift = 3,
  kDatumWgs84 = 4,
};

// What the projection layer keeps with an object: its own PROJ context, the PROJ
// projection, the registry row, and geocentric conversions made on first use.
struct ProjectionFields {
  pj_ctx* context;
  PJconsts* projection;
  const ProjectionRow* row;
  PJconsts* geocentric[2];  // [0] the object's defined figure, [1] WGS84
  double central_meridian;  // what the row's forward domain test measures from
};

struct CoordSystem {
  PointOperation forward;
  PointOperation inverse;          // null when the projection has none
  PointOperation auxiliary;        // never called
  ReleaseOperation release;
  int32_t description;
  ParamEntry* params;
  int32_t over;
  int32_t geoc;
  int32_t is_geographic;
  int32_t is_geocentric;
  double a;
  double a_defined;
  double es;
  double es_defined;
  double e;
  double ra;
  double one_es;
  double rone_es;
  double lon_0;
  double lat_0;
  double x_0;
  double y_0;
  double k_0;
  double to_meter;
  double from_meter;
  int32_t datum_type;
  double datum_params[7];
  double prime_meridian;
  double lon_wrap_center;
  int32_t error;
  int32_t grid_count;
  GridRecord** grid_list;
  ProjectionFields projection;
};

// The values that follow from a and es: e, 1/a, 1 - es and its reciprocal.
inline void derive_from_figure(CoordSystem* cs) {
  cs->e = std::sqrt(cs->es);
  cs->ra = 1 / cs->a;
  cs->one_es = 1 - cs->es;
  cs->rone_es = 1 / cs->one_es;
}

}  // namespace qvn
