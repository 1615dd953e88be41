/*
 * A job queue under one mutex: Post appends, the thread takes jobs from the front, and two running
 * counters tell WaitIdle when its share is done.
 */
#include "sdk/analytics_sdk_worker.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace rt {

SdkWorker::SdkWorker() : thread_([this] { Run(); }) {}

SdkWorker::~SdkWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SdkWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    ++posted_;
  }
  wake_.notify_one();
}

void SdkWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  // Later posts do not prolong the wait: with 5 jobs posted it ends once finished_ reaches 5.
  const uint64_t target = posted_;
  idle_.wait(lock, [&] { return finished_ >= target; });
}

void SdkWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and everything queued has run
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Unlocked while the job runs, so the job and other threads can post meanwhile.
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      spdlog::error("SDK background job failed: {}", e.what());
    }
    lock.lock();
    // Counted after a caught exception too, or WaitIdle would never return.
    ++finished_;
    idle_.notify_all();
  }
}

}  // namespace rt
