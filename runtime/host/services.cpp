#include "runtime/host/services.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "runtime/host/audio.h"
#include "runtime/host/platform_services.h"
#include "runtime/io/memory_prefs.h"

namespace rt {

namespace {

class SilentAudio : public AudioBackend {
 public:
  // Sources still get distinct channel numbers, counting from 0.
  int OpenChannel() override { return next_++; }
  void Play(int, std::shared_ptr<const AudioClip>, bool, float) override {}
  void Stop(int) override {}
  void SetMuted(int, bool) override {}
  // False even right after Play, so code waiting for a clip to end goes straight on.
  bool IsPlaying(int) const override { return false; }

 private:
  int next_ = 0;
};

class NoHaptics : public Haptics {
 public:
  void MediumImpact() override {}
  void DefaultVibration() override {}
};

class LoggingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    spdlog::info("Open URL (not opened headless): {}", url);
    // Tells the caller that no handler was started.
    return false;
  }
};

class AlwaysReachable : public NetworkStatus {
 public:
  bool IsReachable() const override { return true; }
};

class SystemClock : public Clock {
 public:
  LocalDateTime Now() const override {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 become January 2000.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
  int64_t UnixSeconds() const override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

// Replaces all seven members, so a caller's own services must be assigned afterwards.
void InstallDefaultServices(Services& services) {
  services.audio = std::make_shared<SilentAudio>();
  services.haptics = std::make_shared<NoHaptics>();
  services.prefs = std::make_shared<MemoryPreferenceStore>();
  services.urlOpener = std::make_shared<LoggingUrlOpener>();
  services.network = std::make_shared<AlwaysReachable>();
  services.clock = std::make_shared<SystemClock>();
  services.random = std::make_shared<RandomSource>(0);
}

}  // namespace rt
