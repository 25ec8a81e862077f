// Projections drawn on a figure of their own whatever the definition gives: krovak
// on Bessel's ellipsoid, alsk and gs50 on Clarke's 1866 ellipsoid (on the normal
// sphere when the definition is spherical), gs48 at the normal sphere's radius.
// PROJ fixes the figure of their forward projection but inverts with the defined
// one, so a point would not come back; the module hands PROJ the fixed figure, and
// both directions use it.
#include <cmath>

#include "definitions/geodesy.hpp"
#include "definitions/projections/checks.hpp"
#include "host/error_codes.hpp"

namespace qvn {
namespace {

// As the eccentricity squared of a fixed figure: the definition's own stays, only
// the axis is fixed.
constexpr double kKeepShape = -1;

struct FixedFigure {
  Ellipsoid ellipsoidal;  // for a definition with an eccentricity
  Ellipsoid spherical;    // for a spherical one
};

constexpr Ellipsoid kBessel = {6377397.155, 0.006674372230614};
constexpr Ellipsoid kClarke1866 = {6378206.4, 0.00676865799729};
constexpr Ellipsoid kNormalSphere = {6370997, 0};
constexpr Ellipsoid kNormalRadius = {6370997, kKeepShape};

constexpr FixedFigure kKrovak = {kBessel, kBessel};
constexpr FixedFigure kModifiedStereographic = {kClarke1866, kNormalSphere};  // alsk, gs50
constexpr FixedFigure kGs48 = {kNormalRadius, kNormalRadius};

// A definition without a figure keeps it: it is refused like every projected one.
void use_figure(CoordSystem* cs, const FixedFigure& fixed) {
  if (!(cs->a > 0)) return;
  const Ellipsoid& figure = cs->es != 0 ? fixed.ellipsoidal : fixed.spherical;
  cs->a = figure.a;
  if (figure.es != kKeepShape) cs->es = figure.es;
  derive_from_figure(cs);
}

}  // namespace

// Krovak's cone degenerates with its centre on the south pole, which PROJ refuses;
// the module gives the code of a centre at a pole.
Outcome check_krovak(CoordSystem* cs, SetupWork&) {
  if (cs->lat_0 <= -M_PI_2) return kDegenerateAzimuthPole;
  use_figure(cs, kKrovak);
  return kOk;
}

Outcome check_modified_stereographic(CoordSystem* cs, SetupWork&) {
  use_figure(cs, kModifiedStereographic);
  return kOk;
}

Outcome check_gs48(CoordSystem* cs, SetupWork&) {
  use_figure(cs, kGs48);
  return kOk;
}

}  // namespace qvn
