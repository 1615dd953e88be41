// Settings: music, sound and vibration toggles, and the privacy-options button when the consent
// rules of the player's region ask for one.
#pragma once
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "screens/screen_popup.h"

namespace boltfall {

class PopupSetting : public ScreenPopup {
 public:
  // Scene data: the on and off look of each toggle (exactly one of each pair shows).
  rt::Ref<rt::GameObject> musicOn, musicOff, soundOn, soundOff, vibrateOn, vibrateOff;
  rt::Ref<rt::GameObject> consentFormGO;
  rt::Ref<rt::GameObject> panelGO;  // centred on its anchor: what is placed from its edges follows it

  // Layout, reference pixels: the toggle rows under the title ribbon, then the privacy button when
  // it shows, with this room above the first row and below the last thing shown.
  static constexpr float kTopRoom = 195, kRowHeight = 170, kRowGap = 30, kRows = 3;
  static constexpr float kConsentGap = 70, kConsentHeight = 120, kBottomRoom = 120;
  static constexpr float PanelHeight(bool consentShown) {
    return kTopRoom + kRows * kRowHeight + (kRows - 1) * kRowGap + (consentShown ? kConsentGap + kConsentHeight : 0) +
           kBottomRoom;
  }

  // Shows the popup, then sets the three switches from the record, each with its full effect.
  void Show() override;
  // Shows the privacy-options button exactly when it is required, then arranges the panel.
  void OnEnable() override;
  // Fits the panel's height to what it shows (the privacy button or not).
  void Arrange();

  void MusicOn() { SetMusic(true); }
  void MusicOff() { SetMusic(false); }
  void SoundOn() { SetSound(true); }
  void SoundOff() { SetSound(false); }
  void VibrateOn() { SetVibrate(true); }
  void VibrateOff() { SetVibrate(false); }
  void OpenConsentForm();
  void Close();

 private:
  void SetMusic(bool on);
  void SetSound(bool on);
  void SetVibrate(bool on);
};

}  // namespace boltfall
