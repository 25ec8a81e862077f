// The elementary functions that PROJ's objects call under other names: the module's
// build renames PROJ's references to asin, acos, sinh and cosh to these, so an error
// of one of them inside PROJ's mathematics reaches the host like one in our own code.
#include "host/checked_math.hpp"

extern "C" {
__attribute__((used)) double qvn_dependency_asin(double v) { return qvn::checked_asin(v); }
__attribute__((used)) double qvn_dependency_acos(double v) { return qvn::checked_acos(v); }
__attribute__((used)) double qvn_dependency_sinh(double v) { return qvn::checked_sinh(v); }
__attribute__((used)) double qvn_dependency_cosh(double v) { return qvn::checked_cosh(v); }
}
