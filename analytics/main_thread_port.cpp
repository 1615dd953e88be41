/*
 * Passes tasks to the engine's main thread until closed; the mutex keeps Close from clearing the
 * engine during a Post.
 */
#include "analytics/main_thread_port.h"

#include "runtime/core/engine.h"

namespace boltfall {

void MainThreadPort::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (engine_) engine_->PostToMainThread(std::move(task));
}

void MainThreadPort::Close() {
  std::lock_guard lock(mutex_);
  engine_ = nullptr;
}

}  // namespace boltfall
