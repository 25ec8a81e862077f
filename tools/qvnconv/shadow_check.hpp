// The check of qvnconv's answers against cs2cs's, as the conversion sees it: the points
// checked (the first thousand, then one in a thousand, or every point) are taken from
// each batch as it is converted and go, in lots, to a checker apart from the conversion
// (shadow_channel.hpp), whose verdict comes at the end.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "converter.hpp"
#include "shadow_channel.hpp"
#include "shadow_checker.hpp"

namespace qvnconv {

class ShadowCheck {
 public:
  ShadowCheck(CheckedSide source, CheckedSide destination, bool every_point);

  // The conversion, with its sampled points handed to the check after it converted them.
  BatchConversion checking(BatchConversion conversion);

  // Waits until every point handed over is checked.
  CheckVerdict finish();

 private:
  bool sampled(uint64_t index) const;
  uint64_t next_sampled(uint64_t index) const;
  void hand_over(const std::vector<CheckedPoint>& points);

  bool every_point_;
  std::atomic<uint64_t> points_seen_{0};

  std::mutex mutex_;
  std::vector<CheckedPoint> lot_;  // under mutex_: points not yet sent
  bool sent_any_ = false;          // under mutex_
  ShadowChannel channel_;          // under mutex_
};

}  // namespace qvnconv
