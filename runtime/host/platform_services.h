// Small platform facilities: haptics, the URL opener, network reachability, the local clock and
// random integers. Each has a default implementation (services.cpp) that works headless.
#pragma once
#include <cstdint>
#include <ctime>
#include <random>
#include <string>

namespace rt {

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void MediumImpact() = 0;
  virtual void DefaultVibration() = 0;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens an http(s) URL with the desktop's handler, as an argument vector (never a shell).
  // Returns false for anything that is not an http(s) URL or when no handler could be started.
  virtual bool Open(const std::string& url) = 0;
};

class NetworkStatus {
 public:
  virtual ~NetworkStatus() = default;
  virtual bool IsReachable() const = 0;
};

// Local wall-clock date and time; injectable so tests can move the calendar.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
  // Seconds since the Unix epoch.
  virtual int64_t UnixSeconds() const = 0;
};

// Uniform random integers; seeded so headless runs repeat.
class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 0) : engine_(seed) {}
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
  }
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
  }
  void Seed(uint32_t seed) { engine_.seed(seed); }

 private:
  std::mt19937 engine_;
};

}  // namespace rt
