// The board that knows when it is lost, in the real game scene on normal/005's board with its key
// aside: letting its plate fall past the key leaves the locked screw holding the last plate for good. The restart button
// pulses and the caption shows until the defeat check, which now counts the proven-lost board as
// stuck, loses the level; a board that can still be won shows nothing and plays on.
#include "boosters/booster_drill.h"
#include "puzzle/board_outlook.h"
#include "puzzle/iron.h"
#include "puzzle/key.h"
#include "puzzle/screw.h"
#include "screens/bubble_placement.h"
#include "screens/no_way_out.h"
#include "screens/popup_lose.h"
#include "tests/puzzle/board_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

// Past the defeat check's grace and countdown, had the board counted as stuck.
constexpr float kPastDefeatSeconds = Level::kDefeatGraceSeconds + Level::kDefeatCountdownSeconds + 2;

struct Case {
  const char* name;
  std::vector<puzzle::MoveData> moves;
  bool lost;
};

class NoWayOutTest : public BoardFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ReachLevel(4);
    OpenInShippedPlace(KeyAsideLevelFile(), 4);
  }
  NoWayOut& watch() { return *form().restartBtn->transform().parent()->gameObject().GetComponent<NoWayOut>(); }
  bool CaptionShown() { return watch().caption->activeInHierarchy(); }
  // The caption lies on the screen and over none of the board's pieces (the key below the board
  // sits where the caption would first go).
  void ExpectCaptionClearOfTheBoard() {
    const rt::Rect shown = ScreenRectOf(*watch().caption->GetComponent<rt::RectTransform>());
    EXPECT_TRUE(shown.x >= 0 && shown.y >= 0 && shown.x + shown.w <= float(engine.screenWidth()) &&
                shown.y + shown.h <= float(engine.screenHeight()))
        << "the caption leaves the screen";
    auto overlap = [&](const rt::Rect& r) {
      return shown.x < r.x + r.w && r.x < shown.x + shown.w && shown.y < r.y + r.h && r.y < shown.y + shown.h;
    };
    auto check = [&](const auto& list, const char* kind) {
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i])
          if (std::optional<rt::Rect> r = ScreenRectOfDrawn(engine.camera(), list[i]->gameObject())) {
            EXPECT_FALSE(overlap(*r)) << "the caption covers " << kind << " " << i;
          }
    };
    check(level().irons, "plate");
    check(level().screws, "screw");
    check(level().holes, "hole");
    check(level().keys, "key");
  }
};

TEST_P(NoWayOutTest, TheRestartButtonPulsesAndTheCaptionShowsOnlyWhenNoWinIsLeft) {
  for (const puzzle::MoveData& m : GetParam().moves) Move(m.from, m.to);
  ASSERT_TRUE(FramesUntil([] { return BoardOutlook::Ins().Current() != nullptr; })) << "the outlook did not answer";
  EXPECT_EQ(BoardOutlook::Ins().NoWayOut(), GetParam().lost);
  Frames(1);
  EXPECT_EQ(CaptionShown(), GetParam().lost);
  if (GetParam().lost) ExpectCaptionClearOfTheBoard();
  EXPECT_EQ(watch().caption->GetComponent<rt::Text>()->text, "No way out: tap restart");
  float largest = 0;
  for (int i = 0; i < 60; ++i, Frames(1)) largest = std::max(largest, form().restartBtn->transform().localScale().x);
  screentest::Shot(engine, std::string("no_way_out_") + GetParam().name);
  if (GetParam().lost) EXPECT_GT(largest, 1.05f) << "the restart button does not pulse";
  else EXPECT_FLOAT_EQ(largest, 1.f);
  // The boosters stay offered through the grace; a proven-lost board is then lost like a stuck one.
  EXPECT_TRUE(form().boosterDrill->gameObject().activeInHierarchy());
  EXPECT_TRUE(form().boosterScrew->gameObject().activeInHierarchy());
  EXPECT_EQ(level().isDefeatChecked, GetParam().lost);
  Seconds(kPastDefeatSeconds);
  EXPECT_EQ(manager().outcome, GetParam().lost ? LevelOutcome::Lost : LevelOutcome::None);
  // Built when a defeat first opens it.
  EXPECT_EQ(form().popupLose && form().popupLose->gameObject().activeInHierarchy(), GetParam().lost);
  if (!GetParam().lost) {
    EXPECT_FALSE(level().isDefeatChecked);
    EXPECT_FALSE(CaptionShown());
  }
}

// A booster armed on a board with no way out is the way out: while its tap is pending the caption
// does not tell the player to restart.
TEST_F(NoWayOutTest, NoRestartCaptionWhileABoosterWaitsForItsTap) {
  for (const puzzle::MoveData& m : {puzzle::MoveData{0, 4}, puzzle::MoveData{1, 5}}) Move(m.from, m.to);
  ASSERT_TRUE(FramesUntil([] { return BoardOutlook::Ins().NoWayOut(); })) << "the board did not read as lost";
  Frames(1);
  ASSERT_TRUE(CaptionShown());
  EnterDrillMode();
  Frames(2);
  screentest::Shot(engine, "no_way_out_drill_pending");
  EXPECT_FALSE(CaptionShown()) << "the caption says to restart while a paid drill waits for its tap";
}

INSTANTIATE_TEST_SUITE_P(
    KeyAside, NoWayOutTest,
    ::testing::Values(Case{"KeyMissed", {{0, 4}, {1, 5}}, true}, Case{"RecordedFirstMove", {{2, 5}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boltfall::test
