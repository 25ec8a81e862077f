#include "definitions/ellipsoid_step.hpp"

#include <cmath>
#include <cstddef>

#include "definitions/entry_list.hpp"
#include "definitions/geodesy.hpp"
#include "definitions/named_tables.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

// Sphere radii from the figure: equal area and equal volume (series in es), the
// arithmetic, geometric and harmonic means of the axes, and the mean and Gaussian
// radii of curvature at a latitude.
double equal_area(Ellipsoid f, double) {
  return f.a * (1 - f.es * (1.0 / 6 + f.es * (17.0 / 360 + f.es * 67.0 / 3024)));
}
double equal_volume(Ellipsoid f, double) {
  return f.a * (1 - f.es * (1.0 / 6 + f.es * (5.0 / 72 + f.es * 55.0 / 1296)));
}
double arithmetic_mean(Ellipsoid f, double) { return (f.a + f.b()) / 2; }
double geometric_mean(Ellipsoid f, double) { return std::sqrt(f.a * f.b()); }
double harmonic_mean(Ellipsoid f, double) { return 2 * f.a * f.b() / (f.a + f.b()); }
double mean_curvature_at(Ellipsoid f, double lat) {
  const double s = std::sin(lat), w = 1 - f.es * s * s;
  return f.a * 0.5 * (1 - f.es + w) / (w * std::sqrt(w));
}
double gaussian_curvature_at(Ellipsoid f, double lat) {
  const double s = std::sin(lat), w = 1 - f.es * s * s;
  return f.a * std::sqrt(1 - f.es) / w;
}

struct SphereRule {
  const char* given;  // presence (flags: the boolean itself)
  const char* value;  // the latitude, or null for a flag
  double (*radius)(Ellipsoid f, double lat);
};

constexpr SphereRule kFlagSpheres[] = {
    {"bR_A", nullptr, equal_area},      {"bR_V", nullptr, equal_volume},
    {"bR_a", nullptr, arithmetic_mean}, {"bR_g", nullptr, geometric_mean},
    {"bR_h", nullptr, harmonic_mean},
};
constexpr SphereRule kLatitudeSpheres[] = {
    {"tR_lat_a", "rR_lat_a", mean_curvature_at},
    {"tR_lat_g", "rR_lat_g", gaussian_curvature_at},
};

template <size_t N>
const SphereRule* first_given(const SphereRule (&rules)[N], KeyReader& keys) {
  for (const SphereRule& r : rules)
    if (keys.flag(r.given)) return &r;
  return nullptr;
}

// The first flag that reads true, else the first latitude given.
void replace_by_sphere(KeyReader& keys, Ellipsoid* f) {
  const SphereRule* rule = first_given(kFlagSpheres, keys);
  if (rule == nullptr) rule = first_given(kLatitudeSpheres, keys);
  if (rule == nullptr) return;
  const double lat = rule->value != nullptr ? keys.number(rule->value) : 0;
  f->a = rule->radius(*f, lat);
  f->es = 0;
}

// The keys a figure's shape may be given by, in the order they are looked for, each
// with the eccentricity squared it makes (from its value and the semi-major axis).
struct ShapeKey {
  const char* given;  // presence
  const char* value;
  double (*es)(double value, double a);
  bool zero_refused = false;  // a value of exactly 0 is -10 (reciprocal flattening)
};

double es_as_given(double es, double) { return es; }
double es_of_eccentricity(double e, double) { return e * e; }
double es_of_flattening(double f, double) { return f * (2 - f); }
double es_of_reciprocal_flattening(double rf, double) { return es_of_flattening(1 / rf, 0); }
double es_of_semi_minor_axis(double b, double a) { return 1 - (b * b) / (a * a); }

constexpr ShapeKey kShapeKeys[] = {
    {"tes", "des", es_as_given},
    {"te", "de", es_of_eccentricity},
    {"trf", "drf", es_of_reciprocal_flattening, true},
    {"tf", "df", es_of_flattening},
    {"tb", "db", es_of_semi_minor_axis},
};

const ShapeKey* first_shape_given(ParamEntry* list) {
  for (const ShapeKey& key : kShapeKeys)
    if (param_present(list, key.given)) return &key;
  return nullptr;
}

// a, then the shape key given, if any. Fails with -10 for a reciprocal flattening of
// 0; a lookup fault stays with the reader.
Outcome read_figure(KeyReader& keys, const ShapeKey* shape, Ellipsoid* f) {
  f->a = keys.number("da");
  if (shape == nullptr) return kOk;
  const double value = keys.number(shape->value);
  if (shape->zero_refused && value == 0) {
    f->es = 0;
    return kZeroReciprocalFlattening;
  }
  f->es = shape->es(value, f->a);
  return kOk;
}

// The figure and its sphere; fails with -10 or with the last lookup fault.
Outcome figure_from_keys(ParamEntry* list, Ellipsoid* f) {
  KeyReader keys{list};
  const Outcome figure = read_figure(keys, first_shape_given(list), f);
  if (!figure.goes_on()) return figure;
  replace_by_sphere(keys, f);
  return keys.fault();
}

}  // namespace

Outcome ellipsoid_step(ParamEntry* list, double* a, double* es) {
  Ellipsoid f{0, 0};
  Outcome outcome = kOk;
  if (param_present(list, "tR")) {
    KeyReader keys{list};
    f.a = keys.number("dR");
    outcome = keys.fault() != kOk ? keys.fault() : (f.a > 0 ? kOk : kBadRadius);
  } else if (const char* name = param_text(list, "sellps")) {
    const EllipsoidRow* row = table_search(kEllipsoids, name);
    if (row == nullptr) return kUnknownName;
    // The row's axis and shape read as entries of their own, for this step only.
    // A shape that the definition gives itself wins over the row's whatever its key:
    // the keys are read in a fixed order, in which the row's rf would come before a
    // definition's own f or b.
    const bool own_shape = first_shape_given(list) != nullptr;
    ParamEntry* end = last_entry(list);
    if (!append_entry(list, row->axis)) return Outcome::quiet();
    outcome = own_shape || append_entry(list, row->shape) ? figure_from_keys(list, &f) : Outcome::quiet();
    release_entries(end->next);
    end->next = nullptr;
  } else {
    outcome = figure_from_keys(list, &f);
  }
  *a = f.a;
  *es = f.es;
  return outcome;
}

}  // namespace qvn
