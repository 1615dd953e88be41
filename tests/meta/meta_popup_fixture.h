// A running engine with the long-lived managers (player record, catalogue, sound with a recording
// audio back end, vibration, an ad manager whose rewarded ads reward at once), a game scene with
// its UIManager, LevelManager and game screen object, and every meta popup built by the scene
// data under a popup canvas. ReloadGame really loads "Game" again (counted in `loads`).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "catalogue/game_config.h"
#include "catalogue/game_config_file.h"
#include "game/sound_manager.h"
#include "game/vibration_manager.h"
#include "puzzle/level_manager.h"
#include "tests/puzzle/shipped_shelf.h"
#include "runtime/core/engine.h"
#include "runtime/host/audio.h"
#include "runtime/host/platform_services.h"
#include "runtime/ui/ui_canvas.h"
#include "save/data_manager.h"
#include "scenes/meta_popups.h"
#include "screens/form_game.h"
#include "screens/lazy_popup.h"
#include "screens/ui_manager.h"

namespace boltfall::test {

// Names of the clips the effects source was asked to play.
class ClipRecorder : public rt::AudioBackend {
 public:
  std::vector<std::string> plays;
  int OpenChannel() override { return next_++; }
  void Play(int, std::shared_ptr<const rt::AudioClip> clip, bool, float) override {
    plays.push_back(clip ? clip->name : "");
  }
  void Stop(int) override {}
  void SetMuted(int, bool) override {}
  bool IsPlaying(int) const override { return false; }

 private:
  int next_ = 0;
};

class SwitchableNetwork : public rt::NetworkStatus {
 public:
  bool online = true;
  bool IsReachable() const override { return online; }
};

class RecordingUrlOpener : public rt::UrlOpener {
 public:
  std::vector<std::string> opened;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

class MetaPopupTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60;
  static constexpr int kChallengeLevels = 4;
  static constexpr const char* kStorePage = "https://store.example.com/apps/details?id=com.boltfall.test";

  rt::Engine engine{1080, 2340};
  std::shared_ptr<ClipRecorder> audio = std::make_shared<ClipRecorder>();
  std::shared_ptr<SwitchableNetwork> network = std::make_shared<SwitchableNetwork>();
  std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
  rt::Ref<DataManager> data;
  rt::Ref<GameConfig> config;
  rt::Ref<SoundManager> sound;
  rt::Ref<AdsManager> ads;
  int loads = 0;

  // Scene objects of the latest load.
  rt::Ref<FormGame> form;
  rt::Ref<LevelManager> levels;

  MetaPopupTest() {
    engine.services().audio = audio;
    engine.services().network = network;
    engine.services().urlOpener = urls;
    rt::GameObject* managers = engine.CreateObject("Managers");
    engine.DontDestroyOnLoad(managers);
    data = managers->AddComponent<DataManager>();
    config = managers->AddComponent<GameConfig>();
    LoadCatalogueFile(*config, std::string(BOLTFALL_SOURCE_DIR) + "/data/catalogue.json");
    sound = managers->AddComponent<SoundManager>();
    sound->soundFx = std::make_shared<rt::AudioSource>(audio);
    sound->uiClickClip = Clip("click");
    sound->popupClip = Clip("popup");
    managers->AddComponent<VibrationManager>();
    ads = managers->AddComponent<AdsManager>();
    ads->isMkt = true;  // rewarded ads reward at once; set false to make them fail
    engine.scenes().Register("Game", [this](rt::Engine& e) { BuildScene(e); });
    config->SetupShopConfig();
    config->SetupSuperHardConfig();
    engine.scenes().LoadScene("Game");
    Frame();
  }

  PlayerRecord& record() { return data->dataSaved; }
  template <class T>
  T& Popup(const rt::Ref<ScreenPopup>& slot) {
    T* popup = dynamic_cast<T*>(BuiltPopup(slot));
    if (!popup) throw std::logic_error("popup slot is empty or of another type");
    return *popup;
  }

  void Frame() { engine.Frame(kDt); }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) Frame();
  }
  // Runs frames until the scene is built again (at most `seconds`); true when it was.
  bool RunUntilReload(float seconds = 3) {
    const int before = loads;
    for (int i = 0; i < int(seconds / kDt) && loads == before; ++i) Frame();
    return loads > before;
  }
  static bool Shown(const rt::Ref<rt::GameObject>& go) { return go && go->activeInHierarchy(); }
  int Plays(const std::string& clip) const { return int(std::count(audio->plays.begin(), audio->plays.end(), clip)); }

 private:
  static std::shared_ptr<const rt::AudioClip> Clip(const char* name) {
    auto clip = std::make_shared<rt::AudioClip>();
    clip->name = name;
    clip->samples.assign(10, 0);
    return clip;
  }

  void BuildScene(rt::Engine& e) {
    ++loads;
    auto* ui = e.CreateObject("UIManager")->AddComponent<UIManager>();
    ui->timeFadeIn = ui->timeFadeOut = 0.05f;
    auto* manager = e.CreateObject("GameManagers")->AddComponent<LevelManager>();
    manager->challengeLevels = ShippedShelf("challengeLevels", puzzle::LevelList::Challenge, kChallengeLevels);
    levels = manager;
    // The game screen's own set-up is not under test: its object stays inactive, so only the
    // operations the popups call run.
    rt::GameObject* screen = e.CreateObject("GameScreen");
    screen->SetActive(false);
    form = screen->AddComponent<FormGame>();
    ui->formGame = form;
    rt::GameObject* canvas = e.CreateObject("PopupCanvas");
    canvas->AddComponent<rt::Canvas>()->sortingOrder = 100;
    BuildMetaPopups(e, *form, *canvas, nullptr, {kStorePage, 20, false});
  }
};

}  // namespace boltfall::test
