// The game's clips, synthesised on a worker thread so that the launch never waits for them. The
// game polls once a frame and takes the clips when they are done; quitting early stops the worker.
#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "services/sound_synth.h"

namespace boltfall {

class SoundBank {
 public:
  struct Clips {
    ClipPtr music;
    // In the order of SOUND_TYPE: screw remove, screw insert, click, popup, win, metal 1, metal 2.
    std::array<ClipPtr, 7> effects;
  };

  // Starts the worker.
  SoundBank();
  // Asks the worker to stop and waits for it (a few milliseconds at most).
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // The clips once all are made; never blocks.
  std::optional<Clips> TryGet() const;

 private:
  void Run();
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  mutable std::mutex mutex_;
  Clips clips_;
  std::thread worker_;
};

}  // namespace boltfall
