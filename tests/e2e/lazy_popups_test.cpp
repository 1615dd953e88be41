// The game screen's popups are built when first opened: on a launched game a level starts with a
// stand-in for each, and each opens whole the first time and again after a level change, on top
// of the popup canvas with its popup layer, in its slot, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/core/log.h"
#include "screens/form_game.h"
#include "screens/lazy_popup.h"
#include "screens/popup_layer.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_session.h"

namespace boltfall::e2e {
namespace {

constexpr float kLaunchSeconds = 10;
constexpr float kOpenSeconds = 1;

FormGame& Form() { return *UIManager::Ins().formGame; }

rt::Transform& PopupCanvas() { return *Form().popupShowHint->transform().parent(); }

// The children of the popup canvas with that name.
int Count(const std::string& name) {
  int n = 0;
  for (rt::Transform* child : PopupCanvas().children()) n += child->name() == name;
  return n;
}

rt::GameObject* Child(const std::string& name) {
  for (rt::Transform* child : PopupCanvas().children())
    if (child->name() == name) return &child->gameObject();
  return nullptr;
}

struct Opened {
  const char* name;  // the popup's root object
  std::function<void(FormGame&)> open;
};

class LazyPopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<GameSession>(dataDir.path());
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds)) << "no board; tappable: " << session->TappableButtons();
  }
  rt::LogCapture log;
  TempDataDir dataDir;
  std::unique_ptr<GameSession> session;
};

TEST_F(LazyPopupsTest, EachPopupIsBuiltWhenFirstOpenedAndAgainAfterALevelChange) {
  const Opened cases[] = {
      {"PopupLose", [](FormGame& f) { f.OpenPopupLose(); }},
      {"PopupRestart", [](FormGame& f) { f.OpenPopupRestart(); }},
      {"PopupGiftInter", [](FormGame& f) { f.OpenPopupGiftInter(); }},
      {"PopupPhaseDrill", [](FormGame& f) { f.OpenPopupPhaseDrill(); }},
      {"PopupPhaseScrew", [](FormGame& f) { f.OpenPopupPhaseScrew(); }},
      {"PopupDrill", [](FormGame& f) { f.OpenPopupDrill(); }},
      {"PopupScrew", [](FormGame& f) { f.OpenPopupScrew(); }},
      {"PopupHint", [](FormGame& f) { f.OpenPopupHint(); }},
      {"PopupProgress", [](FormGame& f) { f.OpenPopupProgress(); }},
      {"PopupClaimPrize", [](FormGame& f) { f.OpenPopupClaimPrize(); }},
      {"PopupChallenge", [](FormGame& f) { f.popupChallenge->Show(); }},
      {"PopupSuperHard", [](FormGame& f) { f.OpenPopupSuperHard(); }},
      {"PopupWinSuperHard", [](FormGame& f) { f.popupWinSuperHard->Show(); }},
      {"PopupShop", [](FormGame& f) { f.OpenPopupShop(); }},
      {"PopupSetting", [](FormGame& f) { f.OpenPopupSetting(); }},
      {"PopupRating", [](FormGame& f) { f.OpenPopupRating(); }},
      {"PopupNoInternet", [](FormGame& f) { f.OpenPopupInternet(); }},
      {"PopupWin", [](FormGame& f) { f.OpenPopupWin(); }},  // last: its celebration runs on
  };
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "first level" : "after a level change");
    for (const Opened& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(Count(c.name), 0) << "built before it was opened";
      EXPECT_EQ(Count(std::string(c.name) + " (built when shown)"), 1) << "no stand-in";
    }
    for (const Opened& c : cases) {
      SCOPED_TRACE(c.name);
      c.open(Form());
      ASSERT_TRUE(session->RunUntil([&] { return Child(c.name) && Child(c.name)->activeInHierarchy(); }, 20))
          << "did not open";
      session->Run(kOpenSeconds);
      EXPECT_EQ(Count(c.name), 1);
      EXPECT_EQ(Count(std::string(c.name) + " (built when shown)"), 0) << "the stand-in stayed";
      rt::GameObject& popup = *Child(c.name);
      ASSERT_NE(popup.GetComponent<PopupLayer>(), nullptr);
      EXPECT_FALSE(popup.GetComponent<PopupLayer>()->IsCovered());
      EXPECT_EQ(PopupCanvas().children().back(), &popup.transform()) << "not on top";
      popup.SetActive(false);
    }
    // Every slot holds its built popup now.
    for (const rt::Ref<ScreenPopup>* slot :
         {&Form().popupDrill, &Form().popupScrew, &Form().popupHint, &Form().popupPhaseDrill, &Form().popupPhaseScrew,
          &Form().popupProgress, &Form().popupClaimPrize, &Form().popupChallenge, &Form().popupSuperHard,
          &Form().popupWinSuperHard, &Form().popupShop, &Form().popupSetting, &Form().popupRating,
          &Form().popupNoInternet}) {
      ASSERT_TRUE(*slot);
      EXPECT_EQ(dynamic_cast<LazyPopup*>(slot->get()), nullptr) << slot->get()->gameObject().name;
    }
    EXPECT_TRUE(Form().popupWin && Form().popupLose && Form().popupRestart && Form().popupGiftInter);
    UIManager::Ins().ReloadGameScene();
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds));
  }
}

}  // namespace
}  // namespace boltfall::e2e
