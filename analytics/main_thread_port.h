// Hands work from an SDK's background thread to the engine's main thread, until its owner closes
// it: after Close, posted work is dropped, so nothing reaches an engine that is going away.
#pragma once
#include <functional>
#include <mutex>

namespace rt {
class Engine;
}

namespace boltfall {

class MainThreadPort {
 public:
  explicit MainThreadPort(rt::Engine& engine) : engine_(&engine) {}
  // Callable from any thread; the task runs at the start of a later frame.
  void Post(std::function<void()> task);
  void Close();

 private:
  std::mutex mutex_;
  rt::Engine* engine_;
};

}  // namespace boltfall
