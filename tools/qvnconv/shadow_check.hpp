// The check of qvnconv's answers against cs2cs's: PROJ's own answer for the same two
// CRSs, asked through proj_create_crs_to_crs as cs2cs asks it, for a sample of the
// points (the first thousand, then one in a thousand) or for every point. Anything
// that differs by more than a millimetre, or fails in one of the two only, is said
// once at the end, with one point and what PROJ reports about the operation it chose.
//
// PROJ's library is opened and its operation made on a thread of the check's own, so
// that the conversion never waits for PROJ's start-up; the points checked are handed
// to that thread as they are converted.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "converter.hpp"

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

class ShadowCheck {
 public:
  ShadowCheck(CheckedSide source, CheckedSide destination, bool every_point);
  ~ShadowCheck();
  ShadowCheck(const ShadowCheck&) = delete;
  ShadowCheck& operator=(const ShadowCheck&) = delete;

  // The conversion, with its sampled points handed to the check after it converted them.
  BatchConversion checking(BatchConversion conversion);

  // Waits until every point handed over is checked. `differs` when any answer differs
  // from cs2cs's (or cs2cs's could not be had); `lines` say how, without a prefix.
  struct Verdict {
    bool differs = false;
    std::vector<std::string> lines;
  };
  Verdict finish();

 private:
  // A point as the module took it and gave it back.
  struct Sample {
    double in[3], out[3];
  };
  // PROJ's answer for a sample and how far the module's lies from it.
  struct Compared {
    Sample sample;
    double proj[3];
    bool proj_failed, module_failed;
    double metres;  // the distance on the ground, heights included
  };

  bool sampled(uint64_t index) const;
  uint64_t next_sampled(uint64_t index) const;
  void hand_over(std::vector<Sample>& samples);
  void run();
  void check(const Sample& sample);
  std::vector<std::string> explain(const Compared& worst);

  CheckedSide source_, destination_;
  bool every_point_;
  std::atomic<uint64_t> points_seen_{0};

  std::mutex mutex_;
  std::condition_variable work_ready_, room_ready_;
  std::vector<Sample> queue_;  // under mutex_
  bool finishing_ = false;     // under mutex_
  std::thread thread_;

  // The check thread's own, read by finish() once it has ended.
  struct Proj;
  Proj* proj_ = nullptr;
  std::string unavailable_;  // why there is no answer of cs2cs's to compare with
  uint64_t checked_ = 0, differing_ = 0, one_sided_ = 0;
  bool have_worst_ = false, have_one_sided_ = false;
  Compared worst_{}, first_one_sided_{};
};

}  // namespace qvnconv
