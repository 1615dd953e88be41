// Work too long for one frame (a search, a picture), started on one frame and taken on a later
// one. On a worker thread (frames follow the clock) no frame waits for it, and it is done when the
// thread is. In frame (frames run faster than real time, headless) it runs to its end the first
// time it is asked for, so its result comes on the same frame every run.
#pragma once
#include <chrono>
#include <future>
#include <utility>

namespace rt {

template <class T>
class FrameTask {
 public:
  FrameTask() = default;
  template <class Work>
  FrameTask(bool inFrame, Work&& work)
      : future_(std::async(inFrame ? std::launch::deferred : std::launch::async, std::forward<Work>(work))) {}

  bool valid() const { return future_.valid(); }
  // Take gives the result without waiting for a thread (in frame: always; Take runs the work).
  bool Done() const {
    return future_.valid() && future_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
  }
  T Take() { return future_.get(); }
  // Waits for a thread still at work; work in frame not taken yet is dropped without running.
  void Drop() { future_ = {}; }

 private:
  std::future<T> future_;
};

}  // namespace rt
