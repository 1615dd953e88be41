// The hint pictures: the recorded moves drawn as numbered arrows over the start board, levels
// without a solution refused when the list is built, checked indices, and every shipped normal
// and super-hard level able to give its picture.
#include "boosters/hint_picture.h"
#include "boosters/hint_pictures.h"

#include <gtest/gtest.h>

#include "puzzle/level_data.h"
#include "runtime/io/json_read.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

// TwoScrewLevel solved by lowering both screws: screw 0 to hole 2, then screw 1 to hole 3.
puzzle::LevelData SolvedLevel() {
  return puzzle::ParseLevel(TwoScrewLevel("\"solution\": [[0, 2], [1, 3]]"), "normal/001.json");
}

bool Greenish(rt::Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
bool Orangeish(rt::Color c) { return c.r > c.g + 0.2f && c.g > c.b + 0.2f; }

class HintPictureTest : public ::testing::Test {
 protected:
  puzzle::LevelData level = SolvedLevel();
  rt::ArtImage picture = RenderHintPicture(level);
  rt::Color At(rt::Vec2 world, rt::Vec2 pixelOffset = {0, 0}) {
    const rt::Vec2 p = HintPixel(level, world) + pixelOffset;
    return picture.Pixel(int(p.x), int(p.y));
  }
};

TEST_F(HintPictureTest, TheBoardFillsThePictureWithItsMargin) {
  EXPECT_EQ(picture.width(), int(std::ceil((5.4f + 2 * kHintMargin) * kHintPixelsPerMetre)));
  EXPECT_EQ(picture.height(), int(std::ceil((7.2f + 2 * kHintMargin) * kHintPixelsPerMetre)));
  EXPECT_LT(At({-2.7f - kHintMargin / 2, 0}).a, 0.05f) << "clear outside the board";
  EXPECT_GT(At({-2, -3}).a, 0.99f) << "the board panel";
}

TEST_F(HintPictureTest, EachMoveIsAnArrowInItsOrderColourWithItsNumberOnTheScrewToLift) {
  // Below each badge's number, inside the badge: the move's colour, first green, last orange.
  const float belowNumber = 0.12f * kHintPixelsPerMetre;
  EXPECT_TRUE(Greenish(At({-1.2f, 0.5f}, {0, belowNumber}))) << "badge 1 on the screw of hole 0";
  EXPECT_TRUE(Orangeish(At({1.2f, 0.5f}, {0, belowNumber}))) << "badge 2 on the screw of hole 1";
  // The white stroke of the digit "1" runs down the right of its box.
  const rt::Color digit = At({-1.2f, 0.5f}, {0.28f * 0.17f * kHintPixelsPerMetre, 0});
  EXPECT_GT(digit.r, 0.9f);
  EXPECT_GT(digit.b, 0.9f);
  // The arrows halfway down to their holes.
  EXPECT_TRUE(Greenish(At({-1.2f, -0.5f})));
  EXPECT_TRUE(Orangeish(At({1.2f, -0.5f})));
  EXPECT_FALSE(Greenish(At({0, -0.5f})) || Orangeish(At({0, -0.5f}))) << "bare board between them";
}

// The board drawn for one picture serves the next picture of the same board: the pixels are the
// same whichever board came before, and a board of another shape or size is drawn anew.
TEST_F(HintPictureTest, APictureIsTheSameWhicheverBoardWasDrawnBefore) {
  auto pixels = [](const puzzle::LevelData& l) { return RenderHintPicture(l).ToTexture()->rgba; };
  puzzle::LevelData wider = level, rounder = level, outlined = level;
  wider.board.width += 0.6f;
  rounder.board.cornerRadius *= 2;
  outlined.board.outline = {{-2.7f, -3.6f}, {2.7f, -3.6f}, {2.7f, 3.6f}, {0, 2.4f}, {-2.7f, 3.6f}};
  for (const puzzle::LevelData* l : {&level, &wider, &rounder, &outlined}) {
    SCOPED_TRACE(l->board.width + l->board.cornerRadius + float(l->board.outline.size()));
    puzzle::LevelData moved = *l;
    moved.solution = {{1, 3}};  // another picture of that board
    pixels(level);
    const std::vector<uint8_t> afterAnother = pixels(*l), again = pixels(*l);
    EXPECT_TRUE(afterAnother == again) << "the kept board differs from the one drawn";
    pixels(level);
    const std::vector<uint8_t> otherMoves = pixels(moved);
    pixels(wider);
    EXPECT_TRUE(pixels(moved) == otherMoves);
    EXPECT_FALSE(otherMoves == afterAnother) << "the moves were drawn";
  }
  EXPECT_FALSE(pixels(level) == pixels(rounder)) << "another board is drawn anew";
  EXPECT_FALSE(pixels(level) == pixels(outlined)) << "another board is drawn anew";
}

TEST_F(HintPictureTest, AMoveNamingAHoleOutsideTheLevelIsAnErrorNamingTheMove) {
  level.solution.push_back({1, 9});
  try {
    RenderHintPicture(level);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "normal/001.json.solution[2]: hole 9 of 4");
  }
}

TEST(HintPicturesTest, ALevelWithoutARecordedSolutionFailsItsPictureAndIndicesAreChecked) {
  puzzle::LevelData unsolved = puzzle::ParseLevel(TwoScrewLevel(), "normal/002.json");
  HintPictures withUnsolved("allHints", {SolvedLevel(), unsolved});
  withUnsolved.Prefetch(1);  // ignored here; At reports it
  for (auto ask : {+[](HintPictures& h) { h.At(1); }, +[](HintPictures& h) { h.Solution(1); }}) {
    try {
      ask(withUnsolved);
      FAIL() << "no error";
    } catch (const rt::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("normal/002.json"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(withUnsolved.At(0)) << "the solved level still has its picture";
  HintPictures hints("allHints", {SolvedLevel()});
  ASSERT_TRUE(hints.At(0));
  EXPECT_EQ(hints.At(0), hints.At(0)) << "drawn once";
  for (int index : {1, -1}) {
    try {
      hints.At(index);
      FAIL() << index;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), "allHints: index " + std::to_string(index) + " of 1");
    }
  }
}

TEST(HintPicturesTest, APrefetchedPictureIsTheOneShownAndOnlyTheLastShownIsKept) {
  puzzle::LevelData second = puzzle::ParseLevel(TwoScrewLevel("\"solution\": [[0, 3]]"), "normal/002.json");
  HintPictures hints("allHints", {SolvedLevel(), second});
  hints.Prefetch(1);
  hints.Prefetch(7);  // ignored here; At reports it
  const rt::SpritePtr first = hints.At(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "hint normal/002.json");
  EXPECT_EQ(int(first->rect.w), RenderHintPicture(second).width());
  EXPECT_EQ(hints.At(1), first);
  ASSERT_TRUE(hints.At(0));
  EXPECT_NE(hints.At(1), first) << "drawn again: the other picture was let go";
}

TEST(HintPicturesTest, EveryShippedNormalAndSuperHardLevelHasItsPicture) {
  const std::string root = SourceDir() + "/data/levels";
  HintPictures normal("allHints", puzzle::LoadLevelList(root, puzzle::LevelList::Normal));
  HintPictures superHard("allSuperHardHints", puzzle::LoadLevelList(root, puzzle::LevelList::SuperHard));
  EXPECT_GT(normal.size(), 0u);
  EXPECT_GT(superHard.size(), 0u);
  EXPECT_GT(superHard.At(int(superHard.size()) - 1)->rect.w, 600);
}

}  // namespace
}  // namespace boltfall::test
