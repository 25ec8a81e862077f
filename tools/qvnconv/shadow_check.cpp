#include "shadow_check.hpp"

#include <cmath>
#include <utility>

namespace qvnconv {
namespace {

constexpr uint64_t kFirstPoints = 1000;  // checked all, then one in kSampleEvery
constexpr uint64_t kSampleEvery = 1000;
// Points go to the checker in lots of at least this many: each lot wakes the checker,
// and a wake costs the converting thread a system call and the machine an interrupt.
// Small enough that the last lot, which the run's end waits for, is checked at once. The
// first lot goes at once, so that the checker starts PROJ while the conversion runs.
constexpr size_t kLotPoints = 128;

}  // namespace

ShadowCheck::ShadowCheck(CheckedSide source, CheckedSide destination, bool every_point)
    : every_point_(every_point), channel_(std::move(source), std::move(destination)) {}

bool ShadowCheck::sampled(uint64_t index) const {
  return every_point_ || index < kFirstPoints || index % kSampleEvery == 0;
}

uint64_t ShadowCheck::next_sampled(uint64_t index) const {
  if (sampled(index)) return index;
  return (index / kSampleEvery + 1) * kSampleEvery;
}

BatchConversion ShadowCheck::checking(BatchConversion conversion) {
  std::vector<size_t> places;
  std::vector<CheckedPoint> points;
  return [this, conversion, places, points](int32_t count, double* x, double* y, double* z) mutable {
    const uint64_t first = points_seen_.fetch_add(static_cast<uint64_t>(count), std::memory_order_relaxed);
    places.clear();
    points.clear();
    for (uint64_t index = next_sampled(first); index < first + static_cast<uint64_t>(count);
         index = next_sampled(index + 1)) {
      const size_t i = static_cast<size_t>(index - first);
      if (std::isnan(x[i])) continue;  // a missing value passes untouched in both
      places.push_back(i);
      points.push_back({{x[i], y[i], z[i]}, {}});
    }
    conversion(count, x, y, z);
    for (size_t k = 0; k < places.size(); ++k) {
      const size_t i = places[k];
      points[k].out[0] = x[i], points[k].out[1] = y[i], points[k].out[2] = z[i];
    }
    if (!points.empty()) hand_over(points);
  };
}

void ShadowCheck::hand_over(const std::vector<CheckedPoint>& points) {
  const std::lock_guard<std::mutex> lock(mutex_);
  lot_.insert(lot_.end(), points.begin(), points.end());
  if (sent_any_ && lot_.size() < kLotPoints) return;
  channel_.send(lot_);
  lot_.clear();
  sent_any_ = true;
}

CheckVerdict ShadowCheck::finish() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!lot_.empty()) channel_.send(lot_);
  lot_.clear();
  return channel_.finish();
}

}  // namespace qvnconv
