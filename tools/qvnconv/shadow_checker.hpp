// cs2cs's own answer for qvnconv's points: PROJ's operation between the same two CRSs,
// made through proj_create_crs_to_crs as cs2cs makes it, and the comparison of each
// point that qvnconv converted with PROJ's answer for it. Anything that differs by more
// than a millimetre, or fails in one of the two only, is counted, and the verdict says
// it once, with one point and what PROJ reports about the operation it chose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvnconv {

// One side of the conversion as the check sees it.
struct CheckedSide {
  std::string crs;            // as cs2cs is given it: the user's words or CRS
  std::string module_definition;  // what the module was given, when qvnconv made it from the CRS
  bool angles = false;        // coordinates are angles: radians for the module, degrees for PROJ
  bool geocentric = false;
  double to_meter = 1;        // the side's length unit, in metres
  bool latitude_first = false;  // the user writes its points latitude (northing) first
};

// A point as the module took it and gave it back.
struct CheckedPoint {
  double in[3], out[3];
};

struct CheckVerdict {
  bool differs = false;            // an answer differs from cs2cs's, or PROJ refuses the CRSs
  std::vector<std::string> lines;  // how, without a prefix; follow-up lines begin with spaces
};

// The verdict when no point could be checked, and why.
CheckVerdict unchecked_verdict(const std::string& why, bool differs = false);

class ShadowChecker {
 public:
  // Opens PROJ's library and makes the operation; when that fails, every point passes
  // unchecked and the verdict says why.
  ShadowChecker(CheckedSide source, CheckedSide destination);
  ~ShadowChecker();
  ShadowChecker(const ShadowChecker&) = delete;
  ShadowChecker& operator=(const ShadowChecker&) = delete;

  void check(const CheckedPoint& point);
  CheckVerdict verdict();

 private:
  // PROJ's answer for a point and how far the module's lies from it.
  struct Compared {
    CheckedPoint point;
    double proj[3];
    bool proj_failed, module_failed;
    double metres;  // the distance on the ground, heights included
  };
  std::vector<std::string> explain(const Compared& compared);

  CheckedSide source_, destination_;
  struct Proj;
  Proj* proj_ = nullptr;
  std::string unavailable_;  // why there is no answer of cs2cs's to compare with
  uint64_t checked_ = 0, differing_ = 0, one_sided_ = 0;
  bool have_worst_ = false, have_one_sided_ = false;
  Compared worst_{}, first_one_sided_{};
};

}  // namespace qvnconv
