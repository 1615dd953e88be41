// Challenge offers: when they come, the preview, the delayed decline, play after a rewarded ad,
// and which challenge is offered next.
#include "meta/level_previews.h"
#include "meta/popup_challenge.h"
#include "puzzle/level_data.h"
#include "runtime/core/transform.h"
#include "tests/meta/meta_popup_fixture.h"

namespace boltfall::test {
namespace {

class ChallengeTest : public MetaPopupTest {
 protected:
  PopupChallenge& challenge() { return Popup<PopupChallenge>(form->popupChallenge); }
};

// The offer's play button pulses while the offer shows and rests at its own size once it closes.
TEST_F(ChallengeTest, ThePlayButtonPulsesOnlyWhileTheOfferShows) {
  const rt::Transform* play = challenge().gameObject().transform().Find("Panel/PlayBtn");
  ASSERT_TRUE(play);
  const float rest = play->localScale().x;
  challenge().Show();
  float peak = rest;
  for (int i = 0; i < 30; ++i) {  // half a second: past the pulse's peak
    Frame();
    peak = std::max(peak, play->localScale().x);
  }
  EXPECT_NEAR(peak, rest * 1.1f, rest * 0.02f);
  challenge().Hide();
  Frame();
  EXPECT_FLOAT_EQ(play->localScale().x, rest);
}

TEST_F(ChallengeTest, OfferComesEveryFifthLevelOnceUntilAllArePlayed) {
  struct Case {
    int level, shownAt;
    std::vector<int32_t> played;
    bool offered;
  } cases[] = {
      {0, 0, {}, false},            // a multiple of 5, but 0 is not above 0
      {5, 0, {}, true},             // the first offer
      {5, 5, {}, false},            // restarted after the offer at 5
      {7, 5, {}, false},            // not a multiple of 5
      {10, 5, {0}, true},           // the next one
      {10, 10, {0}, false},         // loaded again at 10
      {15, 10, {0, 1, 2, 3}, false},  // every challenge played
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " shown at " << c.shownAt);
    record().level = c.level;
    record().challengeLevelShown = c.shownAt;
    record().playedChallengeLevels = c.played;
    EXPECT_EQ(PopupChallenge::ShouldOffer(record(), kChallengeLevels), c.offered);
  }
  record() = PlayerRecord{};
  EXPECT_FALSE(PopupChallenge::ShouldOffer(record(), 0)) << "no challenge levels, no offer";
}

TEST_F(ChallengeTest, DeclineButtonAppearsAfterTwoSeconds) {
  challenge().Show();
  Frame();
  EXPECT_FALSE(Shown(challenge().nothanksGO));
  Run(PopupChallenge::kNoThanksDelay - 0.1f);
  EXPECT_FALSE(Shown(challenge().nothanksGO));
  Run(0.2f);
  EXPECT_TRUE(Shown(challenge().nothanksGO));
}

TEST_F(ChallengeTest, DeclineOffersTheNextUnplayedChallenge) {
  record().challengeLevel = 2;
  record().playedChallengeLevels = {3};
  challenge().Show();
  challenge().Close();
  EXPECT_EQ(record().challengeLevel, 0) << "index 3 is skipped";
  EXPECT_FALSE(challenge().IsShown());
  EXPECT_FALSE(record().isChallenge);

  record().playedChallengeLevels = {0, 1, 2, 3};
  record().challengeLevel = 1;
  challenge().Close();
  EXPECT_EQ(record().challengeLevel, 1) << "all played: nothing moves";
}

TEST_F(ChallengeTest, PlayAfterTheRewardedAdStartsTheChallenge) {
  record().challengeLevel = 6;  // reduced modulo the list when shown
  challenge().Show();
  EXPECT_EQ(record().challengeLevel, 2);
  challenge().PlayChallenge();
  EXPECT_TRUE(record().isChallenge);
  EXPECT_EQ(record().playedChallengeLevels, (std::vector<int32_t>{2}));
  EXPECT_TRUE(RunUntilReload());
}

TEST_F(ChallengeTest, UnfinishedAdLeavesEverythingAndThePopupOpen) {
  ads->isMkt = false;  // no network behind the ad manager: the rewarded ad fails
  challenge().Show();
  challenge().PlayChallenge();
  EXPECT_FALSE(RunUntilReload(1));
  EXPECT_FALSE(record().isChallenge);
  EXPECT_TRUE(record().playedChallengeLevels.empty());
  EXPECT_TRUE(challenge().IsShown());
}

TEST_F(ChallengeTest, PreviewIsDrawnFromTheLevelFile) {
  const std::vector<puzzle::LevelData> levels =
      puzzle::LoadLevelList(std::string(BOLTFALL_SOURCE_DIR) + "/data/levels", puzzle::LevelList::Challenge);
  ASSERT_GE(levels.size(), 2u);
  SetChallengePreviews(*config, LevelShelf::FromData("challengeLevels", puzzle::LevelList::Challenge, levels));
  ASSERT_EQ(config->allSpecialLevelImgs->size(), levels.size());
  // Opaque board at the centre, clear margin in the corner, and two boards that differ.
  const rt::Texture& first = *config->allSpecialLevelImgs->Wait(0)->texture;
  const rt::Texture& second = *config->allSpecialLevelImgs->Wait(1)->texture;
  auto alpha = [](const rt::Texture& t, int x, int y) { return t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4 + 3]; };
  EXPECT_GT(alpha(first, first.width / 2, first.height / 2), 230);
  EXPECT_LT(alpha(first, 1, 1), 10);
  EXPECT_NE(first.rgba, second.rgba);

  record().challengeLevel = 1;
  challenge().Show();
  EXPECT_EQ(challenge().levelImg->sprite, config->allSpecialLevelImgs->Get(1));
  EXPECT_TRUE(challenge().levelImg->enabled());
}

// A preview not drawn yet leaves the frame empty, and the popup shows it on the frame it is done.
TEST_F(ChallengeTest, PreviewDrawnAfterTheOpeningShowsWhenDone) {
  SetChallengePreviews(*config, LevelShelf::FromFolder("challengeLevels", std::string(BOLTFALL_SOURCE_DIR) + "/data/levels",
                                                      puzzle::LevelList::Challenge));
  record().challengeLevel = 2;
  challenge().Show();
  const rt::SpritePtr drawn = config->allSpecialLevelImgs->Get(2);
  if (!drawn) {
    EXPECT_EQ(challenge().levelImg->sprite, nullptr);
    EXPECT_FALSE(challenge().levelImg->enabled());
  }
  const rt::SpritePtr done = config->allSpecialLevelImgs->Wait(2);
  ASSERT_NE(done, nullptr);
  Run(0.05f);
  EXPECT_EQ(challenge().levelImg->sprite, done);
  EXPECT_TRUE(challenge().levelImg->enabled());
}

// Headless (frames faster than real time) the preview is drawn when first asked for, so the popup
// shows it on the frame it opens, every run.
TEST_F(ChallengeTest, HeadlessThePreviewShowsOnTheFrameThePopupOpens) {
  SetChallengePreviews(*config, LevelShelf::FromFolder("challengeLevels", std::string(BOLTFALL_SOURCE_DIR) + "/data/levels",
                                                      puzzle::LevelList::Challenge),
                       true);
  record().challengeLevel = 2;
  challenge().Show();
  ASSERT_NE(challenge().levelImg->sprite, nullptr);
  EXPECT_EQ(challenge().levelImg->sprite, config->allSpecialLevelImgs->Get(2));
  EXPECT_TRUE(challenge().levelImg->enabled());
}

}  // namespace
}  // namespace boltfall::test
