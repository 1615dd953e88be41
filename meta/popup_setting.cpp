/*
 * Each switch has one setter that writes the player record, flips its pair of looks, and then runs
 * the click and the analytics event. Showing the popup replays those setters from the record, so
 * looks and audio match the saved values.
 */
#include "meta/popup_setting.h"

#include "ads/mediation_manager.h"
#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {

void Toggle(rt::Ref<rt::GameObject>& on, rt::Ref<rt::GameObject>& off, bool value) {
  if (on) on->SetActive(value);
  if (off) off->SetActive(!value);
}

void Press(const char* button) {
  if (AnalyticsManager* analytics = game::Analytics()) analytics->button_press(button);
}

// With no mediation manager this is false, so the privacy button stays hidden and OpenConsentForm
// does nothing.
bool ConsentRequired() { return MediationManager::Ins && MediationManager::Ins->IsConsentForm(); }

}  // namespace

void PopupSetting::Show() {
  ScreenPopup::Show();
  const PlayerRecord& record = game::Record();
  SetMusic(record.isMusicOn);
  SetSound(record.isSoundOn);
  SetVibrate(record.isVibrate);
}

void PopupSetting::OnEnable() {
  if (consentFormGO) consentFormGO->SetActive(ConsentRequired());
  // Must follow the line that switches the privacy button, because Arrange reads the button's
  // active state.
  Arrange();
}

void PopupSetting::Arrange() {
  auto* panel = panelGO ? panelGO->GetComponent<rt::RectTransform>() : nullptr;
  if (!panel) return;
  // Without the privacy button the height is 195 + 510 + 60 + 120 = 885; with it, 190 more, 1075.
  panel->sizeDelta.y = PanelHeight(consentFormGO && consentFormGO->activeSelf());
}

void PopupSetting::SetMusic(bool on) {
  game::Record().isMusicOn = on;
  Toggle(musicOn, musicOff, on);
  if (SoundManager::Exists()) SoundManager::Ins().ChangeMusicSetting(on);
  game::Click();
  Press(on ? "music_on" : "music_off");
}

void PopupSetting::SetSound(bool on) {
  game::Record().isSoundOn = on;
  Toggle(soundOn, soundOff, on);
  // The effects channel takes a mute flag, the inverse of the setting.
  if (SoundManager::Exists())
    if (auto& fx = SoundManager::Ins().soundFx) fx->SetMute(!on);
  game::Click();
  Press(on ? "sound_on" : "sound_off");
}

void PopupSetting::SetVibrate(bool on) {
  game::Record().isVibrate = on;
  Toggle(vibrateOn, vibrateOff, on);
  game::Click();
  Press(on ? "vibrate_on" : "vibrate_off");
}

void PopupSetting::OpenConsentForm() {
  if (ConsentRequired()) MediationManager::Ins->LoadAndShowCmpFlow();
}

void PopupSetting::Close() {
  game::MrecToBanner();
  game::Click();
  Press("close_pop_setting");
  if (FormGame* form = FormGame::Ins()) form->ResumeGame();
  Hide();
}

}  // namespace boltfall
