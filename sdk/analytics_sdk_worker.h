// One background thread that runs the jobs of an SDK stand-in (file writes, fetches, checks) in the
// order they were posted. Destroying it runs every job still queued, then joins.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rt {

class SdkWorker {
 public:
  SdkWorker();
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Queues a job; callable from any thread. A job that throws is logged and dropped.
  void Post(std::function<void()> job);
  // Blocks until every job posted before the call has run. Never call it from a job.
  void WaitIdle();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  uint64_t posted_ = 0, finished_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace rt
