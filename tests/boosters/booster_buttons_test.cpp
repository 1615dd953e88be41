// The three booster buttons on the screen's scene data: stock and "add" badges, spending, the
// offers that grant one booster for a rewarded ad without using it, the drill and remover
// tutorials that hand out a free use, and the phase panels.
#include <algorithm>

#include "puzzle/flinker.h"
#include "runtime/ui/ui_button.h"
#include "tests/boosters/booster_screen_fixture.h"

namespace boltfall::test {
namespace {

// Every test here begins with the screen already open on the default level.
class BoosterButtonsTest : public BoosterScreenFixture {
 protected:
  void SetUp() override { OpenScreen(); }
};

// A stock and the badge it must produce; text is compared only when the count badge is shown.
struct Badges {
  int stock;
  bool count;
  const char* text;
};

TEST_F(BoosterButtonsTest, EachButtonShowsItsStockOrTheAddBadge) {
  // A stock below zero must look the same as an empty one.
  const Badges cases[] = {{2, true, "2"}, {1, true, "1"}, {0, false, ""}, {-1, false, ""}};
  BoosterButton* buttons[] = {&drill(), &screw(), &hint()};
  // Matched to the buttons by index, so both arrays have to keep the same order.
  int32_t* stocks[] = {&record().boosterDrill, &record().boosterScrew, &record().boosterHint};
  for (int b = 0; b < 3; ++b)
    for (const Badges& c : cases) {
      *stocks[b] = c.stock;
      buttons[b]->SetupBooster();
      EXPECT_EQ(buttons[b]->quantityGO->activeSelf(), c.count) << b << " at " << c.stock;
      EXPECT_EQ(buttons[b]->quantityAdd->activeSelf(), !c.count) << b << " at " << c.stock;
      if (c.count) {
        EXPECT_EQ(buttons[b]->quantityText->text, c.text);
      }
    }
}

TEST_F(BoosterButtonsTest, TheLastDrillSwitchesToTheAddBadgeAtOnceAndTheTapDrillsAndEndsTheMode) {
  record().boosterDrill = 1;
  drill().SetupBooster();
  TapUi(drill().gameObject());
  // The drill is paid for when the button is tapped, not when the hole is made.
  EXPECT_EQ(record().boosterDrill, 0);
  EXPECT_TRUE(drill().quantityAdd->activeSelf()) << "before any hole is drilled";
  EXPECT_FALSE(drill().quantityGO->activeSelf());
  // Without this mode the board tap further down would not drill, so the test stops here if it is
  // off.
  ASSERT_TRUE(play().isDrillHole);
  EXPECT_TRUE(form().isPauseGame);
  // No other booster may start while a hole is being chosen; the casts only give the list a common
  // element type.
  for (BoosterButton* b : {static_cast<BoosterButton*>(&drill()), static_cast<BoosterButton*>(&hint())})
    EXPECT_FALSE(b->gameObject().GetComponent<rt::Button>()->interactable);
  auto& phase = popup<PopupPhaseDrill>(form().popupPhaseDrill);
  EXPECT_TRUE(Shown(form().popupPhaseDrill));
  EXPECT_TRUE(phase.descriptGO->activeSelf());
  EXPECT_FALSE(phase.confirmBtn->activeSelf());
  const Flinker& flash = *level().square->gameObject().GetComponent<Flinker>();
  EXPECT_TRUE(flash.enabled()) << "the board flashes";
  // Its glow, drawn when it first shows, covers the board's picture.
  ASSERT_TRUE(flash.spr1 && flash.spr1->gameObject().activeInHierarchy());
  ASSERT_TRUE(flash.spr1->sprite) << "the glow has its picture";
  EXPECT_EQ(flash.spr1->sprite->worldSize(), level().squareRend->sprite->worldSize());

  // One tap on the board both drills and leaves the mode: the panel closes, the pause ends and the
  // button works again, with no confirm step between.
  TapWorld({0, -2.5f});
  EXPECT_EQ(level().holes.size(), 5u);
  EXPECT_FALSE(play().isDrillHole);
  EXPECT_FALSE(Shown(form().popupPhaseDrill));
  EXPECT_FALSE(form().isPauseGame);
  EXPECT_TRUE(drill().gameObject().GetComponent<rt::Button>()->interactable);
}

TEST_F(BoosterButtonsTest, WithNoStockEachButtonOpensItsOfferWhoseAdGrantsOneWithoutUsingIt) {
  struct Case {
    const char* name;
    BoosterButton* button;
    int32_t* stock;
    // Pointers to the stock and to the offer let one loop body serve all three boosters and read
    // their current values after each tap.
    rt::Ref<ScreenPopup>* offer;
  };
  const Case cases[] = {{"drill", &drill(), &record().boosterDrill, &form().popupDrill},
                        {"remover", &screw(), &record().boosterScrew, &form().popupScrew},
                        {"hint", &hint(), &record().boosterHint, &form().popupHint}};
  for (const Case& c : cases) {
    *c.stock = 0;
    // With a stock of 0 the tap must open the offer and pause the game, without entering a booster
    // mode.
    TapUi(c.button->gameObject());
    ASSERT_TRUE(Shown(*c.offer)) << c.name;
    EXPECT_TRUE(form().isPauseGame) << c.name;
    EXPECT_FALSE(play().isDrillHole || play().isDeleteScrew) << c.name;
    TapUi(Descendant((*c.offer)->gameObject(), "WatchBtn"));
    // The ad pays before the tap returns, taking the stock from 0 to 1. The player has to tap the
    // button again to use it, so no mode or hint may have started.
    EXPECT_EQ(*c.stock, 1) << c.name;
    EXPECT_FALSE(Shown(*c.offer)) << c.name;
    EXPECT_TRUE(c.button->quantityGO->activeSelf()) << c.name;
    EXPECT_EQ(c.button->quantityText->text, "1") << c.name;
    EXPECT_FALSE(play().isDrillHole || play().isDeleteScrew) << c.name << ": granted, not used";
    EXPECT_FALSE(Shown(form().popupShowHint)) << c.name;
    EXPECT_FALSE(form().isPauseGame) << c.name;
    EXPECT_FALSE(InputBlocked()) << c.name;
  }
}

TEST_F(BoosterButtonsTest, AFailedAdGrantsNothingAndLeavesTheOfferOpenWithInputFree) {
  AdsManager::Ins->isMkt = false;  // no ad network: the rewarded ad fails
  record().boosterDrill = 0;
  drill().UseBoosterDrill();
  popup<PopupDrill>(form().popupDrill).AdsDrill();
  // Gives a late reward or a leftover input blocker time to show before the checks.
  Frames(2);
  EXPECT_EQ(record().boosterDrill, 0);
  EXPECT_TRUE(Shown(form().popupDrill));
  // A blocker left up after the failure would keep the player from closing the offer.
  EXPECT_FALSE(InputBlocked());
}

// Leaves opening the screen to each test, since the tutorials need particular levels.
class BoosterTutorialTest : public BoosterScreenFixture {};

// A scene load builds no overlay; the first tutorial builds its own, once, on the tutorial canvas.
TEST_F(BoosterTutorialTest, AnOverlayIsBuiltWhenItsTutorialFirstStarts) {
  OpenScreen(1);
  EXPECT_FALSE(drill().cutOutTut || screw().cutOutTut);
  form().StartTutDrill();
  ASSERT_TRUE(drill().cutOutTut);
  EXPECT_FALSE(screw().cutOutTut) << "the remover's overlay was built with the drill's";
  EXPECT_EQ(drill().cutOutTut->transform().parent()->name(), "Tutorials");
  // Kept to compare identity: starting the tutorial a second time must reuse this very object.
  const rt::GameObject* first = drill().cutOutTut.get();
  Seconds(1);
  drill().StartTut();
  EXPECT_EQ(drill().cutOutTut.get(), first) << "built again";
}

TEST_F(BoosterTutorialTest, TheDrillAndRemoverTutorialsPointAtTheButtonAndGiveAFreeUse) {
  struct Case {
    const char* name;
    int level;
    // Pointers to members are applied to record() and play() at the moment of use, so they stay
    // right although each case opens the screen anew.
    int32_t PlayerRecord::*stock;
    bool GamePlay::*mode;
  };
  const Case cases[] = {{"drill", 1, &PlayerRecord::boosterDrill, &GamePlay::isDrillHole},
                        {"remover", 3, &PlayerRecord::boosterScrew, &GamePlay::isDeleteScrew}};
  for (const Case& c : cases) {
    OpenScreen(c.level);
    // Any stock above zero would do; a use that was charged would leave 2 instead of 3.
    record().*c.stock = 3;
    TutorialBoosterButton& button =
        c.level == 1 ? static_cast<TutorialBoosterButton&>(drill()) : static_cast<TutorialBoosterButton&>(screw());
    if (c.level == 1) form().StartTutDrill();
    else form().StartTutScrew();
    EXPECT_TRUE(play().blockPlay) << c.name;
    // During the tutorial the button shows neither its count nor the add badge.
    EXPECT_FALSE(button.quantityGO->activeSelf() || button.quantityAdd->activeSelf()) << c.name;
    Seconds(0.4f);
    // The overlay appears about 0.5 s after the start: still hidden at 0.4 s, visible at 0.6 s.
    EXPECT_FALSE(button.cutOutTut->activeSelf()) << c.name << ": 0.5 s later";
    Seconds(0.2f);
    ASSERT_TRUE(button.cutOutTut->activeSelf()) << c.name;
    // Checked soon after it appears, while the frame is still growing; half a second later it must
    // have reached full size.
    EXPECT_LT(button.cutOutFrame->localScale().x, 0.5f) << c.name << ": the frame pops in";
    Seconds(0.5f);
    EXPECT_NEAR(button.cutOutFrame->localScale().x, 1, 1e-3) << c.name;
    ASSERT_TRUE(button.cutOutArrow->gameObject().activeSelf()) << c.name;
    EXPECT_TRUE(button.cutOutNote->activeSelf()) << c.name;
    // The overlay sits on the button and the arrow bobs up to 40 pixels down and back.
    const rt::Vec2 spot = button.cutOutHolder->LocalToScreen().Apply({0, 0});
    // The two rectangles have different parents, so their origins are compared on the screen and
    // not in local coordinates.
    const rt::Vec2 target = button.gameObject().GetComponent<rt::RectTransform>()->LocalToScreen().Apply({0, 0});
    EXPECT_NEAR(spot.x, target.x, 1) << c.name;
    EXPECT_NEAR(spot.y, target.y, 1) << c.name;
    auto* arrow = button.cutOutArrow->gameObject().GetComponent<rt::RectTransform>();
    float low = arrow->anchoredPosition.y, high = low;
    // Collects the extremes over 60 frames, because a single pose would not reveal the full swing.
    for (int f = 0; f < 60; ++f) {
      Frames(1);
      low = std::min(low, arrow->anchoredPosition.y);
      high = std::max(high, arrow->anchoredPosition.y);
    }
    EXPECT_NEAR(high - low, 40, 1) << c.name;

    // The input blocker is up; the overlay's own button still takes the tap.
    EXPECT_TRUE(InputBlocked()) << c.name;
    // Tapping the highlighted frame stands in for tapping the booster button itself.
    TapUi(button.cutOutFrame->gameObject());
    EXPECT_FALSE(button.cutOutTut->activeSelf()) << c.name;
    EXPECT_EQ(record().*c.stock, 3) << c.name << ": the tutorial use is free";
    EXPECT_TRUE(play().*c.mode) << c.name;
    // The board has to accept taps again for the free use to be spent, while the game stays paused
    // until then.
    EXPECT_FALSE(play().blockPlay) << c.name;
    EXPECT_FALSE(InputBlocked()) << c.name;
    EXPECT_TRUE(form().isPauseGame) << c.name;
  }
}

TEST_F(BoosterTutorialTest, TheRemoverPanelShowsItsSuperHardWordsInSuperHardMode) {
  OpenScreen();
  auto& phase = popup<PopupPhaseScrew>(form().popupPhaseScrew);
  // The same panel is shown twice, so the second pass also proves that the ordinary words of the
  // first are hidden again.
  for (bool superHard : {false, true}) {
    record().isSuperHard = superHard;
    phase.Show();
    EXPECT_EQ(phase.descriptSuperHardGO->activeSelf(), superHard);
    EXPECT_EQ(phase.descriptGO->activeSelf(), !superHard);
    EXPECT_FALSE(phase.confirmBtn->activeSelf() || phase.confirmSuperHardBtn->activeSelf());
    // Moves the panel to its second stage, where the same flag chooses between the two confirm
    // buttons.
    phase.OpenConfirm();
    EXPECT_EQ(phase.confirmSuperHardBtn->activeSelf(), superHard);
    EXPECT_EQ(phase.confirmBtn->activeSelf(), !superHard);
  }
}

}  // namespace
}  // namespace boltfall::test
