// The one door through which game code asks for advertisements. For now it holds the tuning values
// that the remote configuration overwrites; the ad rules build on them.
#pragma once
#include "runtime/component.h"
#include "runtime/ref.h"

namespace boltfall {

class AdsManager : public rt::Component {
 public:
  // The first instance; a later one destroys its own object.
  static inline rt::Ref<AdsManager> Ins;

  // Minimum time since the last rewarded ad before an interstitial or app-open ad, in seconds.
  // Remote key "Reward_Capping".
  float timeWatchAds = 15;
  // Time since the last full-screen ad after which an interstitial may show without any win or
  // loss, in seconds; also the minimum for app-open ads. Remote key "Inter_Capping".
  float timeWatchAdsInter = 15;
  // App-open ad at the very first launch. Remote key "AOA_FirstOpen".
  bool AOA_FirstOpen = false;
  // App-open ad at every later launch. Remote key "AOA_SessionStart".
  bool AOA_SessionStart = true;
  // App-open ad when the player returns to the app. Remote key "AOA_SwitchApps".
  bool AOA_SwitchApps = true;
  // Scene settings until the remote configuration replaces them.
  int winBeforeInterTarget = 0;   // wins that make an interstitial due; remote key "Win_Capping"
  int loseBeforeInterTarget = 0;  // losses or retries that make one due; remote key "Lose_Capping"
  int interStartLevel = 0;        // first zero-based level index with interstitials; "Inter_Start_Level"

  // Registers the first instance and keeps it across scene changes.
  void Awake() override;
};

}  // namespace boltfall
