#include "meta/popup_setting.h"

#include "ads/mediation_manager.h"
#include "analytics/analytics_manager.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

namespace {

void Toggle(rt::Ref<rt::GameObject>& on, rt::Ref<rt::GameObject>& off, bool value) {
  if (on) on->SetActive(value);
  if (off) off->SetActive(!value);
}

void Press(const char* button) {
  if (AnalyticsManager* analytics = screen::Analytics()) analytics->button_press(button);
}

bool ConsentRequired() { return MediationManager::Ins && MediationManager::Ins->IsConsentForm(); }

}  // namespace

void PopupSetting::Show() {
  ScreenPopup::Show();
  const PlayerRecord& record = screen::Record();
  SetMusic(record.isMusicOn);
  SetSound(record.isSoundOn);
  SetVibrate(record.isVibrate);
}

void PopupSetting::OnEnable() {
  if (consentFormGO) consentFormGO->SetActive(ConsentRequired());
}

void PopupSetting::SetMusic(bool on) {
  screen::Record().isMusicOn = on;
  Toggle(musicOn, musicOff, on);
  if (SoundManager::Exists()) SoundManager::Ins().ChangeMusicSetting(on);
  screen::Click();
  Press(on ? "music_on" : "music_off");
}

void PopupSetting::SetSound(bool on) {
  screen::Record().isSoundOn = on;
  Toggle(soundOn, soundOff, on);
  if (SoundManager::Exists())
    if (auto& fx = SoundManager::Ins().soundFx) fx->SetMute(!on);
  screen::Click();
  Press(on ? "sound_on" : "sound_off");
}

void PopupSetting::SetVibrate(bool on) {
  screen::Record().isVibrate = on;
  Toggle(vibrateOn, vibrateOff, on);
  screen::Click();
  Press(on ? "vibrate_on" : "vibrate_off");
}

void PopupSetting::OpenConsentForm() {
  if (ConsentRequired()) MediationManager::Ins->LoadAndShowCmpFlow();
}

void PopupSetting::Close() {
  screen::MrecToBanner();
  screen::Click();
  Press("close_pop_setting");
  if (FormGame* form = screen::Form()) form->ResumeGame();
  Hide();
}

}  // namespace boltfall
