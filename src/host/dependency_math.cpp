// The elementary functions that PROJ's objects call under other names: the module's
// build renames PROJ's references to asin, acos, sinh and cosh to these, so an error
// of one of them inside PROJ's mathematics reaches the host like one in our own code.
// They run inside PROJ's per-point mathematics, so the common case is tested here and
// only an argument or result that is an error takes the checked function. The tests
// are quiet comparisons, so a NaN argument raises no invalid-operation flag here.
#include <cmath>

#include "host/checked_math.hpp"

extern "C" {
__attribute__((used)) double qvn_dependency_asin(double v) {
  return std::islessequal(std::fabs(v), 1.0) ? std::asin(v) : qvn::checked_asin(v);
}
__attribute__((used)) double qvn_dependency_acos(double v) {
  return std::islessequal(std::fabs(v), 1.0) ? std::acos(v) : qvn::checked_acos(v);
}
__attribute__((used)) double qvn_dependency_sinh(double v) {
  const double result = std::sinh(v);
  return std::isinf(result) ? qvn::checked_sinh(v) : result;
}
__attribute__((used)) double qvn_dependency_cosh(double v) {
  const double result = std::cosh(v);
  return std::isinf(result) ? qvn::checked_cosh(v) : result;
}
}
