/*
 * Checks the points on a thread of this process, beside the conversion. The first send starts the
 * thread. Each send appends to a queue guarded by one mutex, and the thread takes the whole queue
 * at once and checks it outside the lock, so senders can refill it meanwhile. At the finish the
 * thread drains the queue and is joined before its verdict is read; no send may follow.
 */
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "shadow_channel.hpp"

namespace qvnconv {
namespace {

constexpr size_t kQueueLimit = 1 << 16;  // points waiting, before send waits for the checker

}  // namespace

struct ShadowChannel::State {
  CheckedSide source, destination;
  std::mutex mutex;
  std::condition_variable work_ready, room_ready;
  std::vector<CheckedPoint> queue;  // under mutex
  bool finishing = false;           // under mutex
  std::thread thread;
  std::string unavailable;  // why there is no thread for the checker
  std::unique_ptr<ShadowChecker> checker;  // the thread's own, read once it has ended

  void run() {
    checker = std::make_unique<ShadowChecker>(std::move(source), std::move(destination));
    std::vector<CheckedPoint> taken;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        work_ready.wait(lock, [&] { return !queue.empty() || finishing; });
        // An empty queue here means that finishing is set; points still queued at the finish are
        // taken and checked first.
        if (queue.empty()) return;
        taken.swap(queue);
        room_ready.notify_all();
      }
      for (const CheckedPoint& point : taken) checker->check(point);
      taken.clear();
    }
  }
};

ShadowChannel::ShadowChannel(CheckedSide source, CheckedSide destination) : state_(std::make_unique<State>()) {
  state_->source = std::move(source), state_->destination = std::move(destination);
}

ShadowChannel::~ShadowChannel() {
  // Destroying a std::thread that is still joinable would terminate the program.
  if (state_->thread.joinable()) finish();
}

void ShadowChannel::send(const std::vector<CheckedPoint>& points) {
  State& state = *state_;
  if (!state.thread.joinable() && state.unavailable.empty()) {
    try {
      state.thread = std::thread([&state] { state.run(); });
    } catch (const std::system_error& error) {
      state.unavailable = std::string("no thread for it: ") + error.what();
    }
  }
  if (!state.thread.joinable()) return;
  std::unique_lock<std::mutex> lock(state.mutex);
  // The size is tested before the insertion, so a lot can pass the limit: 65535 waiting and 128
  // more make 65663.
  state.room_ready.wait(lock, [&] { return state.queue.size() < kQueueLimit; });
  state.queue.insert(state.queue.end(), points.begin(), points.end());
  state.work_ready.notify_one();
}

CheckVerdict ShadowChannel::finish() {
  State& state = *state_;
  if (!state.unavailable.empty()) return unchecked_verdict(state.unavailable);
  if (!state.thread.joinable()) return {};
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.finishing = true;
    state.work_ready.notify_all();
  }
  state.thread.join();
  return state.checker->verdict();
}

}  // namespace qvnconv
