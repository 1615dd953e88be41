// A running engine with the game screen of the Game scene and the managers it talks to (player
// record, catalogue, ad manager, level keeper), but no board: the level outcome is driven through
// LevelManager::Victory and Defeat. Popups of other parts sit in their slots as recorders.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/ads_manager.h"
#include "catalogue/game_config.h"
#include "catalogue/game_config_file.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "tests/puzzle/shipped_shelf.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "save/data_manager.h"
#include "scenes/game_screen.h"
#include "screens/form_game.h"
#include "screens/ui_manager.h"

namespace boltfall::test {

// A popup slot that only counts how often it was shown.
class RecordingPopup : public ScreenPopup {
 public:
  int shown = 0;
  void Show() override { ++shown; }
};

// A booster slot that counts its calls.
class RecordingBooster : public BoosterSlot {
 public:
  int tutorials = 0, disabled = 0, enabled = 0;
  void StartTut() override { ++tutorials; }
  void DisableButton() override { ++disabled; }
  void EnableButton() override { ++enabled; }
};

class Offline : public rt::NetworkStatus {
 public:
  bool IsReachable() const override { return false; }
};

class GameScreenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60;
  static constexpr int kNormalLevels = 20;
  static constexpr int kChallengeLevels = 4;

  rt::Engine engine{1080, 2340};
  rt::Ref<DataManager> data;
  rt::Ref<GameConfig> config;
  rt::Ref<AdsManager> ads;
  int loads = 0;  // how often the Game scene has been built
  int superHardTime = 90;  // the level's limit, seconds
  std::optional<LevelChoice> forcedLevel;  // a level run's level

  // Scene objects of the latest load.
  rt::Ref<FormGame> form;
  rt::Ref<LevelManager> levels;
  rt::Ref<RecordingPopup> challenge, rating, noInternet, progress, winSuperHard, showHint, phaseDrill, phaseScrew;
  rt::Ref<RecordingBooster> drill, screw, hint;

  GameScreenTest() {
    rt::GameObject* managers = engine.CreateObject("Managers");
    engine.DontDestroyOnLoad(managers);
    data = managers->AddComponent<DataManager>();
    config = managers->AddComponent<GameConfig>();
    LoadCatalogueFile(*config, std::string(BOLTFALL_SOURCE_DIR) + "/data/catalogue.json");
    ads = managers->AddComponent<AdsManager>();
    ads->isMkt = true;  // rewarded ads reward at once; set false to make them fail
    engine.scenes().Register("Game", [this](rt::Engine& e) { BuildScene(e); });
  }

  PlayerRecord& record() { return data->dataSaved; }

  // Opens the Game scene on a record prepared by prepare, and runs its first frame.
  template <class F>
  void Open(F prepare) {
    prepare(record());
    config->SetupShopConfig();
    config->SetupSuperHardConfig();
    config->currentTargetIndex = 0;
    config->isLoseOnce = false;  // as loading a level does
    engine.scenes().LoadScene("Game");
    Frame();
  }
  void Open() {
    Open([](PlayerRecord&) {});
  }

  void Frame() { engine.Frame(kDt); }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) Frame();
  }
  // Runs frames until the scene is built again (at most `seconds`); true when it was.
  bool RunUntilReload(float seconds = 5) {
    int before = loads;
    for (int i = 0; i < int(seconds / kDt) && loads == before; ++i) Frame();
    return loads > before;
  }

  static bool Shown(const rt::Ref<rt::GameObject>& go) { return go && go->activeInHierarchy(); }
  template <class T>
  static bool Shown(const rt::Ref<T>& c) {
    return c && c->gameObject().activeInHierarchy();
  }

 private:
  template <class T>
  rt::Ref<T> Slot(rt::Engine& e, const char* name, rt::Ref<ScreenPopup>& slot) {
    T* popup = e.CreateObject(name)->AddComponent<T>();
    slot = popup;
    return popup;
  }

  void BuildScene(rt::Engine& e) {
    ++loads;
    rt::GameObject* root = e.CreateObject("GameManagers");
    auto* ui = e.CreateObject("UIManager")->AddComponent<UIManager>();
    ui->timeFadeIn = ui->timeFadeOut = 0.1f;
    auto* manager = root->AddComponent<LevelManager>();
    manager->levels = ShippedShelf("levels", puzzle::LevelList::Normal, kNormalLevels);
    manager->challengeLevels = ShippedShelf("challengeLevels", puzzle::LevelList::Challenge, kChallengeLevels);
    auto* level = e.CreateObject("Level")->AddComponent<Level>();
    level->superHardTime = superHardTime;
    manager->currentLevel = level;
    manager->forcedLevel = forcedLevel;
    levels = manager;

    auto* screen = root->AddComponent<FormGame>();
    ui->formGame = screen;
    form = screen;
    BuildGameScreen(e, *screen, nullptr);
    challenge = Slot<RecordingPopup>(e, "Challenge", screen->popupChallenge);
    rating = Slot<RecordingPopup>(e, "Rating", screen->popupRating);
    noInternet = Slot<RecordingPopup>(e, "NoInternet", screen->popupNoInternet);
    progress = Slot<RecordingPopup>(e, "Progress", screen->popupProgress);
    winSuperHard = Slot<RecordingPopup>(e, "WinSuperHard", screen->popupWinSuperHard);
    showHint = Slot<RecordingPopup>(e, "ShowHint", screen->popupShowHint);
    phaseDrill = Slot<RecordingPopup>(e, "PhaseDrill", screen->popupPhaseDrill);
    phaseScrew = Slot<RecordingPopup>(e, "PhaseScrew", screen->popupPhaseScrew);
    // The booster buttons keep their objects; recorders take the slots' place on them.
    auto swap = [](rt::Ref<BoosterSlot>& slot) {
      auto* recorder = slot->gameObject().AddComponent<RecordingBooster>();
      slot = recorder;
      return rt::Ref<RecordingBooster>(recorder);
    };
    drill = swap(screen->boosterDrill);
    screw = swap(screen->boosterScrew);
    hint = swap(screen->boosterHint);
  }
};

}  // namespace boltfall::test
