// What the three offer popups share: opened by a booster button when its stock is empty, they
// grant one booster for a rewarded ad (granted, not used). Closing swaps the medium-rectangle ad
// back for the banner and resumes play.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "screens/screen_popup.h"

namespace boltfall {

class BoosterOffer : public ScreenPopup {
 public:
  void Close();

 protected:
  // "drill", "screw" or "hint": the booster in analytics values and the placement "booster_<kind>".
  virtual const char* Kind() const = 0;
  virtual int32_t& Stock() = 0;
  virtual void RefreshButton() = 0;
  // Input blocked, a click, then the rewarded ad; onReward runs when it pays, else input is
  // unblocked and the popup stays.
  void WatchAd(std::function<void()> onReward);
  // One booster more in stock, with its booster_earn event.
  void Grant();
};

class PopupDrill : public BoosterOffer {
 public:
  void AdsDrill();

 protected:
  const char* Kind() const override { return "drill"; }
  int32_t& Stock() override;
  void RefreshButton() override;
};

class PopupScrew : public BoosterOffer {
 public:
  void AdsScrew();

 protected:
  const char* Kind() const override { return "screw"; }
  int32_t& Stock() override;
  void RefreshButton() override;
};

class PopupHint : public BoosterOffer {
 public:
  void AdsHint();

 protected:
  const char* Kind() const override { return "hint"; }
  int32_t& Stock() override;
  void RefreshButton() override;
};

}  // namespace boltfall
