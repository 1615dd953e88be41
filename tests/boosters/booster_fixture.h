// The Game scene on levels written for the test (see tests/puzzle/board_fixture.h), with an ad
// manager whose rewarded ads pay at once.
#pragma once
#include "ads/ads_manager.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {

class BoosterFixture : public BoardFixture {
 protected:
  void OpenBoard(const std::vector<std::string>& levels, int index = 0) {
    Open(levels, index);
    RewardAdsAtOnce();
  }
  void RewardAdsAtOnce() {
    if (!AdsManager::Ins) {
      rt::GameObject* go = engine.CreateObject("TestAds");
      go->AddComponent<AdsManager>();
      Frames(1);
    }
    AdsManager::Ins->isMkt = true;  // rewarded ads reward at once
  }

  // One tap that is handled on the frame it arrives (pressed, one frame, released).
  void PressWorld(rt::Vec2 world) {
    const rt::Vec2 screen = engine.camera().WorldToScreenPoint(world);
    engine.input().QueuePointerDown(screen);
    Frames(1);
    engine.input().QueuePointerUp(screen);
  }
  bool CountdownShown() { return manager().countText->gameObject().activeSelf(); }
};

// Both screws hold one plate that covers the only empty hole without a hole of its own there.
inline std::string StuckLevel() {
  return LevelJson(
      "[{\"x\": -1.2, \"y\": 0.5, \"screw\": true}, {\"x\": 1.2, \"y\": 0.5, \"screw\": true},"
      " {\"x\": 0.5, \"y\": 0.5}]",
      {Capsule(0, 0.5f, 3.04f, 0, 0, "[[-1.2, 0], [1.2, 0]]")});
}

}  // namespace boltfall::test
