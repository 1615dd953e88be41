// The launch sequence, the loading bar, scene changes and the input blocker, driven frame by frame.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/mediation_manager.h"
#include "catalogue/game_config.h"
#include "game/game_manager.h"
#include "game/game_state.h"
#include "game/sound_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/core/log.h"
#include "runtime/io/json_read.h"
#include "runtime/io/memory_prefs.h"
#include "runtime/ui/ui_event_system.h"
#include "save/data_manager.h"
#include "scenes/loading_scene.h"
#include "screens/form_loading.h"
#include "screens/ui_manager.h"

namespace boltfall {
namespace {

constexpr float kFrame = 1.f / 60;
const std::string kCatalogue = std::string(BOLTFALL_SOURCE_DIR) + "/data/catalogue.json";

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().prefs = prefs;
    RegisterLoadingScene(engine, {kCatalogue, kLoad});
    // The flow needs of the Game scene only its UIManager (fade panel and input blocker).
    engine.scenes().Register(SceneName(Scene::Game), [](rt::Engine& e) { AddUIManager(e); });
  }
  void Frames(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
  }
  // Launches and runs until the Game scene has been loaded.
  void LaunchIntoGame() {
    engine.scenes().LoadScene("Loading");
    Frames(kLoad + kFadeOut + 0.2f);
    ASSERT_EQ(engine.scenes().activeScene(), "Game");
  }
  static constexpr float kLoad = 1.0f;  // loading bar seconds
  static constexpr float kFadeOut = 0.35f;  // UIManager's default fade to opaque

  rt::Engine engine;
  std::shared_ptr<rt::MemoryPreferenceStore> prefs = std::make_shared<rt::MemoryPreferenceStore>();
};

TEST_F(SceneFlowTest, LaunchLoadsPadsAppliesSoundAndNeverResumesSuperHard) {
  PlayerRecord stored = PlayerRecord::New(0);
  stored.isNew = false;
  stored.isSuperHard = true;
  stored.isMusicOn = false;
  stored.level = 6;
  stored.challengeLevel = 3;
  prefs->SetString(DataManager::DATA_SAVED, ToStoredText(stored));

  engine.scenes().LoadScene("Loading");
  engine.Frame(kFrame);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  const DataManager::Data& data = DataManager::Ins().dataSaved;
  EXPECT_TRUE(DataManager::Ins().isLoaded);
  EXPECT_EQ(data.totalSession, 1);
  EXPECT_FALSE(data.isSuperHard);
  const GameConfig& config = GameConfig::Ins();
  EXPECT_EQ(data.screwUnlockStatus.size(), config.screwCardData.allCardDatas.size());
  EXPECT_EQ(data.backSpecialNotiStatus.size(), config.backSpecialCardData.allCardDatas.size());
  EXPECT_EQ(data.superHardBest.size(), config.superHardScript.allSuperHardCards.size());
  EXPECT_TRUE(SoundManager::Ins().backgroundMusic->mute());
  EXPECT_FALSE(SoundManager::Ins().soundFx->mute());
  // GameConfig started after the record was loaded: level 6 lies in the second target segment,
  // and the one-time challenge reset ran.
  EXPECT_EQ(config.currentTargetIndex, 1);
  EXPECT_EQ(config.currentTargetProgress, 7 - config.specialTargets[0]);
  EXPECT_EQ(data.challengeLevel, 0);
}

TEST_F(SceneFlowTest, LoadingBarFillsThenFadesIntoTheGameSceneKeepingTheManagers) {
  engine.scenes().LoadScene("Loading");
  engine.Frame(kFrame);
  rt::Ref<rt::Transform> fill = UIManager::Ins().formLoading->fillImage;
  ASSERT_TRUE(fill);
  float last = fill->localScale().x;
  EXPECT_LT(last, 0.05f);
  int frames = 0;
  while (engine.scenes().activeScene() == "Loading" && frames < 600) {
    engine.Frame(kFrame);
    ++frames;
    if (!fill) break;
    EXPECT_GE(fill->localScale().x, last);
    EXPECT_EQ(fill->localScale().y, 1);
    last = fill->localScale().x;
  }
  // Filled over the bar's time, then faded to opaque, then loaded.
  EXPECT_NEAR(frames * kFrame, kLoad + kFadeOut, 0.1f);
  Frames(0.1f);
  EXPECT_EQ(engine.scenes().activeScene(), "Game");
  EXPECT_TRUE(DataManager::Exists() && GameManager::Exists() && GameConfig::Exists() && SoundManager::Exists());

  // The Game scene fades in and then hides its fade panel.
  rt::Ref<rt::CanvasGroup> fade = UIManager::Ins().fadePanel;
  ASSERT_TRUE(fade);
  EXPECT_TRUE(fade->gameObject().activeSelf());
  Frames(UIManager::Ins().timeFadeIn + 0.1f);
  EXPECT_FALSE(fade->gameObject().activeSelf());
  EXPECT_EQ(fade->alpha, 0);
}

TEST_F(SceneFlowTest, SceneChangeCancelsPendingTweensAndDelayedCallsWithoutCompleting) {
  LaunchIntoGame();
  Frames(0.5f);
  int fired = 0, stepsAfterChange = 0;
  bool changed = false;
  engine.system<rt::TweenManager>().DelayedCall(0.2f, [&] { ++fired; });
  engine.system<rt::TweenManager>().ValueInt(0, 500, 0.8f, [&](int) { stepsAfterChange += changed; }).OnComplete([&] { ++fired; });
  Frames(0.1f);
  const int loads = engine.scenes().loadCount();
  UIManager::Ins().ChangeScene(Scene::Game);
  changed = true;
  Frames(1.5f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(stepsAfterChange, 0);
  EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
}

TEST_F(SceneFlowTest, ASecondChangeDuringTheFadeLoadsOnlyOnce) {
  LaunchIntoGame();
  Frames(0.5f);
  const int loads = engine.scenes().loadCount();
  UIManager::Ins().ChangeScene(Scene::Game);
  Frames(0.2f);
  UIManager::Ins().ChangeScene(Scene::Game);
  Frames(0.2f);
  EXPECT_EQ(engine.scenes().loadCount(), loads);  // the first fade was killed before loading
  Frames(1.0f);
  EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
}

TEST_F(SceneFlowTest, EverySceneChangeHidesTheMediumRectangleAndAsksForTheBanner) {
  LaunchIntoGame();
  auto* ads = engine.CreateObject("AdsManager")->AddComponent<AdsManager>();
  engine.CreateObject("MediationManager")->AddComponent<MediationManager>();
  ads->_isAdsSetupDone = true;
  // No ad SDK behind the mediation manager here: each request it passes on logs its failure,
  // which shows that both requests were made, in order, before the fade started.
  rt::LogCapture log;
  UIManager::Ins().ChangeScene(Scene::Game);
  std::vector<std::string> requests;
  for (const rt::LogLine& line : log.lines())
    if (line.text.find("MediationManager:") != std::string::npos) requests.push_back(line.text);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("hide MREC"), std::string::npos) << requests[0];
  EXPECT_NE(requests[1].find("show banner"), std::string::npos) << requests[1];
}

TEST_F(SceneFlowTest, BlockingIsNotCountedAndTheBlockerCatchesThePointer) {
  LaunchIntoGame();
  Frames(0.5f);
  UIManager& ui = UIManager::Ins();
  const rt::Vec2 centre{engine.screenWidth() / 2.f, engine.screenHeight() / 2.f};
  rt::LogCapture log;
  ui.BlockInput();
  ui.BlockInput();
  EXPECT_TRUE(ui.objBlockInput->activeSelf());
  EXPECT_EQ(engine.system<rt::UiEventSystem>().Raycast(centre), ui.objBlockInput.get());
  ui.UnblockInput();
  EXPECT_FALSE(ui.objBlockInput->activeSelf());
  EXPECT_NE(engine.system<rt::UiEventSystem>().Raycast(centre), ui.objBlockInput.get());
  EXPECT_EQ(log.Count("Block", rt::LogLevel::Info), 2);
  EXPECT_EQ(log.Count("Unblock", rt::LogLevel::Info), 1);
}

TEST_F(SceneFlowTest, ABadCatalogueStopsTheLaunchWithANamedError) {
  rt::Engine other;
  RegisterLoadingScene(other, {std::string(BOLTFALL_SOURCE_DIR) + "/data/no-such-catalogue.json", kLoad});
  EXPECT_THROW(other.scenes().LoadScene("Loading"), rt::DataError);
}

}  // namespace
}  // namespace boltfall
