#include "host/checked_math.hpp"

#include <cmath>

#include "host/float_state.hpp"
#include "host/host_state.hpp"

namespace qvn {
namespace {

constexpr int32_t kDomain = 1, kSingularity = 2, kOverflow = 3;
constexpr uint32_t kFloatOverflow = 0xC0000091u;
constexpr uint32_t kFloatInvalid = 0xC0000090u;
constexpr uint32_t kInvalidArgument = 0x444F4DF1u;

// The chain past the stored first link is followed afresh at every raise. The
// routine does not return: it runs in the host's floating-point state.
void host_raise(uint32_t code, uint32_t argc, const uint32_t* argv) {
  const HostRaise routine = *raise_chain()->second->cell;
  const HostFloatState host_state;
  routine(code, 0, argc, argv);
}

// Quiet tests (std::isgreater, std::isnan): a NaN argument raises no floating-point
// flag on its way to the host's exception.
double domain_checked(double (*f)(double), const char* name, double v) {
  if (std::isnan(v) || std::isgreater(std::fabs(v), 1.0)) {
    MathErrorRecord record{kDomain, name, v, 0.0, 0.0};
    return math_error(&record);
  }
  return f(v);
}

// An overflow from a finite argument returns the infinite result (kind 3); an
// infinite argument has no finite result at all and raises the overflow (kind 2).
double overflow_checked(double (*f)(double), const char* name, double v) {
  const double result = f(v);
  if (!std::isinf(result)) return result;
  MathErrorRecord record{std::isinf(v) ? kSingularity : kOverflow, name, v, 0.0, result};
  return math_error(&record);
}

double plain_asin(double v) { return std::asin(v); }
double plain_acos(double v) { return std::acos(v); }
double plain_sinh(double v) { return std::sinh(v); }
double plain_cosh(double v) { return std::cosh(v); }

}  // namespace

double checked_asin(double v) { return domain_checked(plain_asin, "asin", v); }
double checked_acos(double v) { return domain_checked(plain_acos, "acos", v); }
double checked_sinh(double v) { return overflow_checked(plain_sinh, "sinh", v); }
double checked_cosh(double v) { return overflow_checked(plain_cosh, "cosh", v); }

double math_error(MathErrorRecord* record) {
  if (record->kind == kSingularity) {
    host_raise(kFloatOverflow, 0, nullptr);
  } else if (record->kind != kOverflow) {
    host_raise(kFloatInvalid, 1, &kInvalidArgument);
  }
  return record->result;
}

}  // namespace qvn
