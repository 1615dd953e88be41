/*
 * Runs SoundManager and VibrationManager in a real engine whose audio and haptics services are
 * recorders, so each test checks the calls that reach the platform side. The fixture loads a
 * player record through DataManager and gives the sound manager two sources and a clip for each
 * effect. Tests then change that shared record, directly or through the managers, and the next
 * call has to follow it. Channels are told apart by number alone, so the order in which the
 * sources are made matters.
 */
#include "game/sound_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "game/vibration_manager.h"
#include "runtime/core/engine.h"
#include "runtime/core/log.h"
#include "runtime/host/platform_services.h"
#include "save/data_manager.h"
#include "services/sound_synth.h"

namespace boltfall {
namespace {

// The platform side as a recorder: what each channel was asked to play, and its mute state.
class RecordingAudio : public rt::AudioBackend {
 public:
  struct Play {
    int channel;
    std::string clip;
  };
  // Grows in call order and is not cleared during a test, so back() is the latest request and
  // size() counts them all.
  std::vector<Play> plays;
  std::map<int, bool> muted;
  int OpenChannel() override { return next_++; }
  void Play(int channel, std::shared_ptr<const rt::AudioClip> clip, bool, float) override {
    // A request without a clip is still recorded, under an empty name, so it counts as a play.
    plays.push_back({channel, clip ? clip->name : ""});
  }
  void Stop(int) override {}
  void SetMuted(int channel, bool m) override { muted[channel] = m; }
  bool IsPlaying(int) const override { return false; }

 private:
  // Channels count up from 0 in the order they are opened, which is what kMusic and kFx rely on.
  int next_ = 0;
};

class CountingHaptics : public rt::Haptics {
 public:
  int medium = 0, defaults = 0;
  void MediumImpact() override { ++medium; }
  void DefaultVibration() override { ++defaults; }
};

class SoundAndVibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().audio = audio;
    engine.services().haptics = haptics;
    data = engine.CreateObject("DataManager")->AddComponent<DataManager>();
    data->LoadData();
    sound = engine.CreateObject("SoundManager")->AddComponent<SoundManager>();
    // The music source is made before the effects source so that it gets channel 0 and the effects
    // get channel 1.
    sound->backgroundMusic = std::make_shared<rt::AudioSource>(audio);
    sound->soundFx = std::make_shared<rt::AudioSource>(audio);
    sound->screwRemoveClip = SynthScrewOut();
    sound->screwInsertClip = SynthScrewIn();
    sound->uiClickClip = SynthClick();
    sound->popupClip = SynthPopup();
    sound->gameWinClip = SynthWinFanfare();
    sound->metalClip1 = SynthMetalClank();
    sound->metalClip2 = SynthMetalThud();
    vibration = engine.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
  }
  DataManager::Data& record() { return data->dataSaved; }
  static constexpr int kMusic = 0, kFx = 1;  // channels in opening order

  rt::Engine engine;
  std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
  std::shared_ptr<CountingHaptics> haptics = std::make_shared<CountingHaptics>();
  // Borrowed pointers: the components sit on objects the engine holds, and SetUp fills them in for
  // each test.
  DataManager* data = nullptr;
  SoundManager* sound = nullptr;
  VibrationManager* vibration = nullptr;
};

TEST_F(SoundAndVibrationTest, StartMutesEachSourceExactlyWhenItsSettingIsOff) {
  // Both settings are off in the first pass, so both channels start out muted. A later unmuted
  // result must therefore replace a stored true and cannot be the map's default false.
  for (bool music : {false, true})
    for (bool fx : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "music " << music << " sound " << fx);
      record().isMusicOn = music;
      record().isSoundOn = fx;
      // Called by hand for each of the four combinations, as no frame is run here to start the
      // component.
      sound->OnStart();
      EXPECT_EQ(audio->muted[kMusic], !music);
      EXPECT_EQ(audio->muted[kFx], !fx);
    }
}

TEST_F(SoundAndVibrationTest, SettingsChangeTheRecordAndTheMute) {
  sound->ChangeMusicSetting(false);
  EXPECT_FALSE(record().isMusicOn);
  EXPECT_TRUE(audio->muted[kMusic]);
  sound->ChangeMusicSetting(true);
  EXPECT_TRUE(record().isMusicOn);
  EXPECT_FALSE(audio->muted[kMusic]);

  // Takes no argument and flips the stored value, so the loaded record has to begin with sound on:
  // on, off, on.
  sound->ChangeSoundSetting();
  EXPECT_FALSE(record().isSoundOn);
  EXPECT_TRUE(audio->muted[kFx]);
  sound->ChangeSoundSetting();
  EXPECT_TRUE(record().isSoundOn);
  EXPECT_FALSE(audio->muted[kFx]);
}

TEST_F(SoundAndVibrationTest, EachTypePlaysItsOwnClipOnTheOneEffectsSource) {
  const std::pair<SOUND_TYPE, const char*> cases[] = {
      {SOUND_TYPE::SCREW_REMOVE, "screw_remove"}, {SOUND_TYPE::SCREW_INSERT, "screw_insert"},
      {SOUND_TYPE::UI_CLICK, "ui_click"},         {SOUND_TYPE::POPUP_CLICK, "popup"},
      {SOUND_TYPE::GAME_WIN, "game_win"},         {SOUND_TYPE::METAL_1, "metal_1"},
      {SOUND_TYPE::METAL_2, "metal_2"},
  };
  for (const auto& [type, clip] : cases) {
    sound->PlaySound(type);
    // back() on an empty vector is undefined, so the test stops here if nothing was played.
    ASSERT_FALSE(audio->plays.empty());
    EXPECT_EQ(audio->plays.back().channel, kFx);
    EXPECT_EQ(audio->plays.back().clip, clip);
  }
  // One request for each call: seven types, seven plays.
  EXPECT_EQ(audio->plays.size(), std::size(cases));
}

TEST_F(SoundAndVibrationTest, TwoEffectsInOneFrameLeaveOnlyTheSecondOnTheSource) {
  sound->PlaySound(SOUND_TYPE::UI_CLICK);
  sound->PlaySound(SOUND_TYPE::GAME_WIN);
  ASSERT_EQ(audio->plays.size(), 2u);
  // Same channel: the backend cuts the first off when the second starts.
  EXPECT_EQ(audio->plays[0].channel, audio->plays[1].channel);
  EXPECT_EQ(sound->soundFx->clip->name, "game_win");
}

TEST_F(SoundAndVibrationTest, NothingPlaysWithSoundOffOrForAnUnknownType) {
  // Plays one effect while sound is on, so the source holds a known clip. The later checks can
  // then show that a refused call neither plays nor swaps the clip.
  sound->PlaySound(SOUND_TYPE::POPUP_CLICK);
  const auto before = sound->soundFx->clip;
  record().isSoundOn = false;
  sound->PlaySound(SOUND_TYPE::UI_CLICK);
  EXPECT_EQ(sound->soundFx->clip, before);
  record().isSoundOn = true;
  // None of these values is a known type, so the play count has to stay at the 1 from the popup
  // effect.
  for (int bad : {7, 8, -1, 1000}) sound->PlaySound(static_cast<SOUND_TYPE>(bad));
  EXPECT_EQ(audio->plays.size(), 1u);
  EXPECT_EQ(sound->soundFx->clip, before);
}

TEST_F(SoundAndVibrationTest, VibrationFollowsItsSetting) {
  rt::LogCapture log;
  vibration->TriggerVibrate();
  EXPECT_EQ(haptics->medium, 1);
  EXPECT_EQ(log.Count("Vibrate", rt::LogLevel::Info), 1);

  // Flips isVibrate, whatever its name says: the first call turns it off, the second at the end
  // turns it on again.
  vibration->ChangeMusicSetting();
  EXPECT_FALSE(record().isVibrate);
  vibration->TriggerVibrate();
  EXPECT_EQ(haptics->medium, 1);
  EXPECT_EQ(log.Count("Vibrate"), 1);
  // The default vibration ignores the setting.
  vibration->TriggerDefault();
  EXPECT_EQ(haptics->defaults, 1);

  vibration->ChangeMusicSetting();
  EXPECT_TRUE(record().isVibrate);
}

}  // namespace
}  // namespace boltfall

namespace boltfall {
namespace {

// Clips made on the worker arrive on a later frame: every effect in its slot, then the music loops.
TEST_F(SoundAndVibrationTest, ClipsFromTheBankArriveAndTheMusicStarts) {
  // Two slots are emptied so that their clips can only come from the bank.
  sound->screwRemoveClip = sound->gameWinClip = nullptr;
  sound->backgroundMusic->loop = true;
  sound->bank = std::make_shared<const SoundBank>();
  // The manager drops its bank once the clips are taken over, which ends the loop. The limit is
  // 36000 frames with a sleep of at least 1 ms after each, so a stuck worker fails the test after
  // 36 seconds or more instead of hanging it.
  for (int frame = 0; frame < 60 * 600 && sound->bank; ++frame) {
    engine.Frame(1.f / 60);
    if (sound->bank) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(sound->bank, nullptr) << "the bank never finished";
  // Holds the addresses of the slots, so the loop below reads whatever they contain at that
  // moment.
  const std::pair<const SoundManager::Clip*, const char*> slots[] = {
      {&sound->screwRemoveClip, "screw_remove"}, {&sound->screwInsertClip, "screw_insert"},
      {&sound->uiClickClip, "ui_click"},         {&sound->popupClip, "popup"},
      {&sound->gameWinClip, "game_win"},         {&sound->metalClip1, "metal_1"},
      {&sound->metalClip2, "metal_2"},
  };
  for (auto [clip, name] : slots) {
    ASSERT_NE(*clip, nullptr) << name;
    EXPECT_EQ((*clip)->name, name);
  }
  ASSERT_FALSE(audio->plays.empty());
  EXPECT_EQ(audio->plays.back().channel, kMusic);
  EXPECT_EQ(audio->plays.back().clip, "music");
}

}  // namespace
}  // namespace boltfall
