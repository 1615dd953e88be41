// How the boosters look: the hint picture sits inside its well at its native size, and the
// overlays, panels and popups are drawn the way a player sees them (PNG shots into the folder
// named by BOLTFALL_SHOTS when it is set).
#include "boosters/hint_picture.h"
#include "tests/boosters/booster_screen_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

class BoosterLookTest : public BoosterScreenFixture {
 protected:
  // The prefix tells these pictures apart from other shots in the same folder.
  void Shot(const std::string& name) { screentest::Shot(engine, "boosters_" + name); }
};

TEST_F(BoosterLookTest, TheHintPictureFitsItsWellAtItsNativeSize) {
  OpenScreen();
  record().boosterDrill = 2;
  record().boosterScrew = 0;
  // Stocks of 2, 0 and 1 put both kinds of badge into one shot, with the remover showing the add
  // badge.
  record().boosterHint = 1;
  for (BoosterButton* b : {static_cast<BoosterButton*>(&drill()), static_cast<BoosterButton*>(&screw()),
                           static_cast<BoosterButton*>(&hint())})
    b->SetupBooster();
  Frames(1);
  Shot("buttons");

  form().OpenPopupShowHint();
  // Lets the popup settle before its picture is measured.
  Seconds(1);
  rt::Rect picture = showHint().hintImg->rectTransform()->rect();
  rt::Rect well = showHint().hintImg->rectTransform()->ParentRect();
  const rt::SpritePtr& sprite = showHint().hintImg->sprite;
  EXPECT_NEAR(picture.w, sprite->rect.w, 0.5f);
  EXPECT_NEAR(picture.h, sprite->rect.h, 0.5f);
  EXPECT_LE(picture.w, well.w);
  EXPECT_LE(picture.h, well.h);
  Shot("hint_popup");
  showHint().Close();

  drill().UseBoosterDrill();
  Seconds(0.5f);
  Shot("drill_phase");
  TapWorld({0, -2.5f});
  // The drill mode must be over before the remover is tried.
  ASSERT_FALSE(play().isDrillHole);
  Seconds(0.5f);
  Shot("drilled_hole");

  screw().UseBoosterScrew();
  Seconds(0.7f);
  // The remover's stock was set to 0 above, so using it leads to the offer and not to its phase
  // panel.
  EXPECT_TRUE(Shown(form().popupScrew));
  Shot("remover_offer");
}

TEST_F(BoosterLookTest, APictureOfABoardLargerThanTheFrameIsShrunkToFitIt) {
  OpenScreen();
  std::string big = SolvedTwoScrewLevel();
  // 27 is the length of the text being replaced. If the level's size were written differently,
  // find would return npos and replace would throw.
  big.replace(big.find("\"width\": 5.4, \"height\": 7.2"), 27, "\"width\": 6.4, \"height\": 9.6");
  // Has to be in place before the popup opens, as the picture is taken from here.
  showHint().allHints = std::make_shared<HintPictures>(
      "allHints", std::vector<puzzle::LevelData>{puzzle::ParseLevel(big, "normal/001.json")});
  form().OpenPopupShowHint();
  const rt::Rect picture = showHint().hintImg->rectTransform()->rect();
  const rt::Rect frame = showHint().hintImg->rectTransform()->ParentRect();
  EXPECT_LE(picture.h, frame.h + 0.01f);
  // The margin lies on both sides of the board, hence twice in each dimension; shrinking must
  // scale width and height alike.
  EXPECT_NEAR(picture.w / picture.h, (6.4f + 2 * kHintMargin) / (9.6f + 2 * kHintMargin), 0.01f) << "same shape";
}

TEST_F(BoosterLookTest, TheDrillTutorialOverlay) {
  OpenScreen(1);
  form().StartTutDrill();
  // Long enough for the half-second delay and the frame's pop-in to finish, so the shot shows the
  // overlay at rest.
  Seconds(1.3f);
  ASSERT_TRUE(drill().cutOutTut->activeSelf());
  Shot("drill_tutorial");
}

}  // namespace
}  // namespace boltfall::test
