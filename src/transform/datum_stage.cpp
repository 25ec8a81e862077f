#include <cmath>
#include <cstring>

#include "definitions/geodesy.hpp"
#include "definitions/param_list.hpp"
#include "host/error_codes.hpp"
#include "host/memory.hpp"
#include "host/padded_compare.hpp"
#include "transform/geocentric.hpp"
#include "transform/grid_shift.hpp"
#include "transform/helmert.hpp"
#include "transform/stages.hpp"

namespace qvn {
namespace {

bool same_grids(CoordSystem* src, CoordSystem* dst) {
  const char* a = param_text(src->params, "snadgrids");
  const char* b = param_text(dst->params, "snadgrids");
  const int32_t a_length = a ? static_cast<int32_t>(std::strlen(a)) : 0;
  const int32_t b_length = b ? static_cast<int32_t>(std::strlen(b)) : 0;
  return padded_compare(a, a_length, b, b_length) == 0;
}

bool same_datum(CoordSystem* src, CoordSystem* dst) {
  if (src->datum_type != dst->datum_type || src->a_defined != dst->a_defined ||
      std::fabs(src->es_defined - dst->es_defined) > kSameFigureTolerance)
    return false;
  const double* p = src->datum_params;
  const double* q = dst->datum_params;
  switch (src->datum_type) {
    case kDatum3Param:
      return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
    case kDatum7Param:
      for (int32_t i = 0; i < 7; ++i)
        if (p[i] != q[i]) return false;
      return true;
    case kDatumGridShift:
      return same_grids(src, dst);
    default:
      return true;
  }
}

bool has_parameters(const CoordSystem* cs) {
  return cs->datum_type == kDatum3Param || cs->datum_type == kDatum7Param;
}

// A grid-shift code that a stage cannot go on from; the transient ones (-38) are
// dropped.
bool ends_stage(int32_t code) { return code != kOk && !is_transient(code); }

// Steps after the heights are in place: grid shifts, and the geocentric path where
// the two sides' figures or parameters differ.
int32_t shift_points(CoordSystem* src, CoordSystem* dst, const Points& points) {
  Figure src_figure = Figure::kDefined;
  if (src->datum_type == kDatumGridShift) {
    const int32_t code = grid_shift_apply(src, points.count);
    if (ends_stage(code)) return code;
    src_figure = Figure::kWgs84;
  }
  const Figure dst_figure = dst->datum_type == kDatumGridShift ? Figure::kWgs84 : Figure::kDefined;
  const Ellipsoid from = figure_of(src, src_figure);
  const Ellipsoid to = figure_of(dst, dst_figure);

  if (from.es != to.es || from.a != to.a || has_parameters(src) || has_parameters(dst)) {
    PJconsts* cart = geocentric_setup(src, src_figure);
    if (cart == nullptr) return kGeocentricSetup;
    // A point beyond a pole (or no place at all) is marked; its -14 is transient,
    // so the stage goes on.
    points_to_geocentric(cart, points);
    if (has_parameters(src)) {
      src->error = kOk;
      shift_to_wgs84(src, points);
    }
    if (has_parameters(dst)) {
      dst->error = kOk;
      shift_from_wgs84(dst, points);
    }
    cart = geocentric_setup(dst, dst_figure);
    if (cart == nullptr) return kGeocentricSetup;
    points_to_geodetic(cart, points);
  }

  if (dst->datum_type == kDatumGridShift) {
    const int32_t code = grid_shift_apply(dst, points.count);
    if (ends_stage(code)) return code;
  }
  return kOk;
}

}  // namespace

int32_t datum_stage(CoordSystem* src, CoordSystem* dst, const Points& points) {
  if (src->datum_type == kDatumUnknown || dst->datum_type == kDatumUnknown) return kOk;
  if (same_datum(src, dst)) return kOk;
  if (points.z != nullptr || points.count <= 0) return shift_points(src, dst, points);

  // No heights from the caller: the stage works on zeros of its own, as many as
  // the last point's place needs ((count - 1) * stride + 1), which are given back on
  // every way out. Without them no point is touched and the call says so.
  const uint64_t bytes = (uint64_t(points.count - 1) * uint32_t(points.stride) + 1) * sizeof(double);
  double* heights = bytes <= UINT32_MAX ? static_cast<double*>(memory_allocate(uint32_t(bytes))) : nullptr;
  if (heights == nullptr) return kNoScratchMemory;
  std::memset(heights, 0, size_t(bytes));
  Points with_heights = points;
  with_heights.z = heights;
  const int32_t code = shift_points(src, dst, with_heights);
  memory_release(heights);
  return code;
}

}  // namespace qvn
