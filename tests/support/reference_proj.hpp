// The PROJ that the agreement tests compare the module with, one operation per
// definition, with the answers, refusals and per-point error numbers that PROJ's own
// proj_create and proj_trans give.
//
// On Linux it is PROJ as most of its users run it: Debian's amd64 libproj (SSE2
// arithmetic, glibc's libm) in a 64-bit program of its own (programs/proj_reference.c),
// which the first operation starts and which serves every operation of the test
// process over a pipe. On Windows, where a program under wine cannot talk to a Linux
// program over its standard streams, it is the PROJ that the tests link: the
// dependency build of the module's source without the module's renamings.
// Not for use from two threads at once.
#pragma once

#include <proj.h>

#include <memory>
#include <string>
#include <vector>

namespace qvntest {

struct ReferencePoint {
  PJ_COORD coord;
  int error;  // proj_errno for this point alone: 0 where PROJ gave a result
};

// True where the reference is Debian's amd64 PROJ with glibc's math (Linux), false where
// it is the module's own build of PROJ with musl's (Windows): the answers of the two part
// only where a math function rounds differently.
extern const bool kReferenceHasOtherMath;

class ReferenceOperation {
 public:
  explicit ReferenceOperation(const std::string& definition);
  ~ReferenceOperation();
  ReferenceOperation(const ReferenceOperation&) = delete;
  ReferenceOperation& operator=(const ReferenceOperation&) = delete;

  bool created() const { return created_; }
  int refusal() const { return refusal_; }  // the context's error number when PROJ refused
  bool has_inverse() const { return has_inverse_; }

  PJ_COORD trans(PJ_DIRECTION direction, PJ_COORD point) const {
    return trans(direction, std::vector<PJ_COORD>{point})[0].coord;
  }
  // Many points in one exchange, answered in order.
  std::vector<ReferencePoint> trans(PJ_DIRECTION direction, const std::vector<PJ_COORD>& points) const;

  struct State;

 private:
  std::unique_ptr<State> state_;
  bool created_ = false;
  int refusal_ = 0;
  bool has_inverse_ = false;
};

// The coordinates of the answers, in order.
inline std::vector<PJ_COORD> coords_of(const std::vector<ReferencePoint>& points) {
  std::vector<PJ_COORD> coords;
  for (const ReferencePoint& p : points) coords.push_back(p.coord);
  return coords;
}

// What the Linux reference program says it is (its test checks it).
struct ReferenceBuild {
  int pointer_bytes = 0;
  std::string version, library;
};
ReferenceBuild reference_build();

}  // namespace qvntest
