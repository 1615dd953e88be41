// What the simulated SDKs' ads look like, built from runtime UI on canvases above every game
// screen: a full-screen ad (interstitial, rewarded or app-open) with a countdown and a close
// button, a bottom banner strip, a medium rectangle and the consent dialog. Each is clearly marked
// as a test ad. Timing runs on real (unscaled) time, so a paused game does not stall an ad.
#pragma once
#include <functional>
#include <string>

#include "runtime/core/component.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"

namespace rt {

class Button;
class Image;
class Text;

// Canvas sorting of ads: over the game's screens, fade (900) and input blocker (1000).
constexpr int kAdBannerSortingOrder = 2000;
constexpr int kAdFullScreenSortingOrder = 2100;
constexpr int kAdDialogSortingOrder = 2200;

// Banner and medium-rectangle sizes, reference pixels (1080 x 2340 canvas). The medium rectangle
// sits centred in a fixed slot across the bottom of the screen, where the banner strip is; a
// screen that shows it keeps its own buttons above the slot.
constexpr float kAdBannerHeight = 150;
constexpr Vec2 kAdMrecSize{540, 450};  // the 6:5 shape of a medium rectangle
constexpr float kAdMrecSlotHeight = 500;

struct FullScreenAdSpec {
  std::string format;   // "Interstitial", "Rewarded", "App open"
  std::string network;  // the serving network's name
  std::string adUnit;
  float closeAfter = 5;    // seconds before the close button appears (0: at once)
  float rewardAfter = -1;  // seconds of watching that earn the reward; negative: no reward
};

// One full-screen ad on screen. Its owner (the SDK) sets the handlers and destroys the object
// once it has closed.
class FullScreenAdView : public Component {
 public:
  FullScreenAdSpec spec;
  std::function<void()> onClicked;        // the ad itself (not the close button) was tapped
  std::function<void()> onRewardEarned;   // the full watch is over (rewarded only), once
  std::function<void()> onClosed;         // the close button was tapped, once

  float elapsed() const { return elapsed_; }
  bool canClose() const;
  bool rewardEarned() const { return rewardEarned_; }
  // The close button (inactive until canClose) and the call-to-action button.
  Button* closeButton() const { return closeButton_.get(); }
  Button* actionButton() const { return actionButton_.get(); }

  void Update() override;

 private:
  friend FullScreenAdView* CreateFullScreenAdView(Engine&, Transform*, const FullScreenAdSpec&);
  void Close();
  float elapsed_ = 0;
  bool rewardEarned_ = false, closed_ = false;
  Ref<Button> closeButton_, actionButton_;
  Ref<GameObject> countdownGO_;
  Ref<Text> countdownText_, rewardText_;
  Ref<Image> rewardFill_;
};

// A full-screen ad under `canvasParent` (an object that holds an overlay canvas or the canvas).
FullScreenAdView* CreateFullScreenAdView(Engine& engine, Transform* canvasParent, const FullScreenAdSpec& spec);

// A bottom strip across the screen: "Test ad" and the format, on the given background colour.
// A tap runs onClicked.
GameObject* CreateBannerAdView(Engine& engine, Transform* parent, const std::string& caption, Color background,
                               std::function<void()> onClicked);
// A medium rectangle centred in its slot at the bottom of the screen. A tap runs onClicked.
GameObject* CreateMrecAdView(Engine& engine, Transform* parent, const std::string& caption,
                             std::function<void()> onClicked);

// The consent dialog: a short explanation and two choices; onChoice(true) for "Accept all".
GameObject* CreateConsentDialog(Engine& engine, Transform* parent, std::function<void(bool accepted)> onChoice);

// An overlay canvas object (its own layer, drawn in sortingOrder) under parent.
GameObject* CreateAdCanvas(Engine& engine, Transform* parent, const std::string& name, int sortingOrder);

}  // namespace rt
