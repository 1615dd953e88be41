// Platform facilities the game reaches through the Engine. Each is an interface with a real
// implementation in platform/ and a quiet default that works headless.
#pragma once
#include <memory>

namespace rt {

class AudioBackend;
class Haptics;
class PreferenceStore;
class UrlOpener;
class NetworkStatus;
class Clock;
class RandomSource;

struct Services {
  std::shared_ptr<AudioBackend> audio;
  std::shared_ptr<Haptics> haptics;
  std::shared_ptr<PreferenceStore> prefs;
  std::shared_ptr<UrlOpener> urlOpener;
  std::shared_ptr<NetworkStatus> network;
  std::shared_ptr<Clock> clock;
  std::shared_ptr<RandomSource> random;
};

// Silent audio, no haptics, an in-memory preference store, a URL opener that only logs, a
// reachable network, the system clock and a random source seeded with 0.
void InstallDefaultServices(Services& services);

}  // namespace rt
