#include "definitions/projections/canonical_definition.hpp"

#include <cstddef>

#include "definitions/param_list.hpp"

namespace qvn {
namespace {

// A common key reaches PROJ with the value the create service read, and only when
// the definition gives it, so that PROJ's own defaults (lcc's lat_0) stay PROJ's.
struct CommonKey {
  const char* given;      // presence test of the key as written
  const char* alternate;  // a second spelling that sets the same field, or null
  const char* proj_key;
  size_t field;           // offset of the double in the object
  bool angle;
};

constexpr CommonKey kCommonKeys[] = {
    {"tlon_0", nullptr, " +lon_0=", offsetof(CoordSystem, lon_0), true},
    {"tlat_0", nullptr, " +lat_0=", offsetof(CoordSystem, lat_0), true},
    {"tx_0", nullptr, " +x_0=", offsetof(CoordSystem, x_0), false},
    {"ty_0", nullptr, " +y_0=", offsetof(CoordSystem, y_0), false},
    {"tk_0", "tk", " +k_0=", offsetof(CoordSystem, k_0), false},
    {"tunits", "tto_meter", " +to_meter=", offsetof(CoordSystem, to_meter), false},
};

double field_of(const CoordSystem* cs, size_t offset) {
  return *reinterpret_cast<const double*>(reinterpret_cast<const char*>(cs) + offset);
}

}  // namespace

void append_common_part(const CoordSystem* cs, DefinitionText* text) {
  text->append(" +a=");
  text->append_number(cs->a);
  text->append(" +es=");
  text->append_number(cs->es);
  for (const CommonKey& key : kCommonKeys) {
    const bool given = param_present(cs->params, key.given) ||
                       (key.alternate != nullptr && param_present(cs->params, key.alternate));
    if (!given) continue;
    text->append(key.proj_key);
    if (key.angle) text->append_angle(field_of(cs, key.field));
    else text->append_number(field_of(cs, key.field));
  }
  if (cs->over) text->append(" +over");
  if (cs->geoc) text->append(" +geoc");
}

}  // namespace qvn
