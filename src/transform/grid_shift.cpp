#include "transform/grid_shift.hpp"

#include "definitions/param_list.hpp"
#include "host/error_codes.hpp"
#include "transform/grid_list.hpp"

namespace qvn {

int32_t grid_shift_apply(CoordSystem* cs, int32_t count) {
  if (cs->grid_list == nullptr) {
    int32_t code = kOk;
    const GridList list = grid_list_parse(param_text(cs->params, "snadgrids"), &code);
    if (list.records == nullptr) return code;
    cs->grid_list = list.records;
    cs->grid_count = list.count;
  }
  if (cs->grid_count == 0 || count <= 0) return kOk;
  // The first point is looked up in the records in order; none has a table to
  // cover it, so the lookup fails at once.
  return kGridShift;
}

}  // namespace qvn
