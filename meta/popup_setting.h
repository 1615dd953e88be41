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

  // Shows the popup, then sets the three switches from the record, each with its full effect.
  void Show() override;
  // Shows the privacy-options button exactly when it is required.
  void OnEnable() override;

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
