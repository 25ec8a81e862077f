// Arcsine, arccosine and the hyperbolic sine and cosine whose errors are routed to
// the host's raise routine.
#pragma once

#include "qvncart_host.hpp"

namespace qvn {

double checked_asin(double v);
double checked_acos(double v);
double checked_sinh(double v);
double checked_cosh(double v);

// Acts on the record's kind (raise overflow, ignore, or raise invalid operation)
// and returns the record's result when it returns at all.
double math_error(MathErrorRecord* record);

}  // namespace qvn
