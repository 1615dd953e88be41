// The board that knows when it is lost, in the real game scene on normal/005: letting its plate
// fall past the key leaves the locked screw holding the last plate for good. The restart button
// pulses and the caption shows, while the defeat rules stay as they are; a board that can still
// be won shows nothing.
#include "puzzle/board_outlook.h"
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
    OpenRoot(SourceDir() + "/data/levels", {puzzle::LevelList::Normal, 4});
  }
  NoWayOut& watch() { return *form().restartBtn->transform().parent()->gameObject().GetComponent<NoWayOut>(); }
  bool CaptionShown() { return watch().caption->activeInHierarchy(); }
};

TEST_P(NoWayOutTest, TheRestartButtonPulsesAndTheCaptionShowsOnlyWhenNoWinIsLeft) {
  for (const puzzle::MoveData& m : GetParam().moves) Move(m.from, m.to);
  ASSERT_TRUE(FramesUntil([] { return BoardOutlook::Ins().Current() != nullptr; })) << "the outlook did not answer";
  EXPECT_EQ(BoardOutlook::Ins().NoWayOut(), GetParam().lost);
  Frames(1);
  EXPECT_EQ(CaptionShown(), GetParam().lost);
  EXPECT_EQ(watch().caption->GetComponent<rt::Text>()->text, "No way out: tap restart");
  float largest = 0;
  for (int i = 0; i < 60; ++i, Frames(1)) largest = std::max(largest, form().restartBtn->transform().localScale.x);
  screentest::Shot(engine, std::string("no_way_out_") + GetParam().name);
  if (GetParam().lost) EXPECT_GT(largest, 1.05f) << "the restart button does not pulse";
  else EXPECT_FLOAT_EQ(largest, 1.f);
  // The boosters stay offered and no defeat is declared.
  EXPECT_TRUE(form().boosterDrill->gameObject().activeInHierarchy());
  EXPECT_TRUE(form().boosterScrew->gameObject().activeInHierarchy());
  Seconds(kPastDefeatSeconds);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
  EXPECT_FALSE(level().isDefeatChecked);
  EXPECT_FALSE(form().popupLose->gameObject().activeInHierarchy());
  EXPECT_EQ(CaptionShown(), GetParam().lost);
}

INSTANTIATE_TEST_SUITE_P(
    Normal005, NoWayOutTest,
    ::testing::Values(Case{"KeyMissed", {{0, 4}, {1, 5}}, true}, Case{"RecordedFirstMove", {{2, 5}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boltfall::test
