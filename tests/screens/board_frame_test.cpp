// The shipped levels opened in the real Game scene, for a player at that level: no hole, screw or
// key of the board lies under a button of the top or bottom bar, or off the screen.
#include "screens/board_frame.h"

#include "puzzle/key.h"
#include "puzzle/level_geometry.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_event_system.h"
#include "save/player_record.h"
#include "tests/puzzle/board_fixture.h"
#include "tests/screens/outlined_boards.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

class BoardFrameTest : public BoardFixture {
 protected:
  // Opens a shipped level with the record of a returning player who has reached it.
  void OpenAsPlayer(LevelChoice choice) {
    StorePlayerAt(choice);
    OpenRoot(SourceDir() + "/data/levels", choice);
  }

  // Stores the record of a returning player who has reached the level, for the next opening.
  void StorePlayerAt(LevelChoice choice) {
    PlayerRecord r = PlayerRecord::New(0);
    r.isNew = false;
    r.isRate = true;  // no rating popup over the board
    r.level = r.indexLevel = choice.list == puzzle::LevelList::Normal ? choice.index : 31;
    r.challengeLevelShown = r.level;  // no challenge offer over the board
    r.isChallenge = choice.list == puzzle::LevelList::Challenge;
    prefs->SetString(DataManager::DATA_SAVED, ToStoredText(r));  // read by the first launch
    if (DataManager::Exists()) DataManager::Ins().dataSaved = r;   // the managers stay between loads
  }

  // The button a tap at the screen point would reach, if any.
  const rt::Button* ButtonAt(rt::Vec2 screen) {
    for (rt::GameObject* hit = engine.system<rt::UiEventSystem>().Raycast(screen); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
      if (const auto* b = hit->GetComponent<rt::Button>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
  }

  // Every failure names the level, the piece and what covers it.
  void ExpectClear(const std::string& what, rt::Vec2 world) {
    const rt::Vec2 p = engine.camera().WorldToScreenPoint({world.x, world.y, 0});
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= engine.screenWidth() && p.y <= engine.screenHeight())
        << what << " is off the screen at " << p.x << "," << p.y;
    if (const rt::Button* b = ButtonAt(p)) ADD_FAILURE() << what << " lies under " << b->gameObject().name;
  }
};

TEST_F(BoardFrameTest, NoPieceOfTheBoardLiesUnderAButtonOrOffTheScreen) {
  // Levels with a booster tutorial of their own (2 and 4) are left out: its spotlight covers all.
  std::vector<LevelChoice> choices;
  for (int i : {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) choices.push_back({puzzle::LevelList::Normal, i});
  for (int i : {0, 1, 2}) choices.push_back({puzzle::LevelList::SuperHard, i});
  choices.push_back({puzzle::LevelList::Challenge, 0});
  for (const LevelChoice& choice : choices) {
    const std::string name = std::string(puzzle::LevelListFolder(choice.list)) + "/" + puzzle::LevelFileName(choice.index);
    SCOPED_TRACE(name);
    OpenAsPlayer(choice);
    Seconds(0.3f);
    for (size_t h = 0; h < level().holes.size(); ++h) ExpectClear("hole " + std::to_string(h), hole(int(h)).transform().position().xy());
    for (const Key* key : level().gameObject().GetComponentsInChildren<Key>()) {
      const std::optional<rt::Rect> bounds = DrawnBounds(key->gameObject());
      ASSERT_TRUE(bounds.has_value()) << "a key is not drawn";
      for (rt::Vec2 corner : {rt::Vec2{bounds->x, bounds->y}, rt::Vec2{bounds->x + bounds->w, bounds->y},
                              rt::Vec2{bounds->x, bounds->y + bounds->h},
                              rt::Vec2{bounds->x + bounds->w, bounds->y + bounds->h}, bounds->Center()})
        ExpectClear("a key", corner);
    }
  }
}

// Alpha (0..1) of a sprite's texture at a world point, for a sprite drawn at the origin unscaled.
float AlphaAt(const rt::Sprite& sprite, rt::Vec2 world) {
  const rt::Texture& tex = *sprite.texture;
  const int x = int(sprite.pivot.x * sprite.rect.w + world.x * sprite.pixelsPerUnit);
  const int y = int((1 - sprite.pivot.y) * sprite.rect.h - world.y * sprite.pixelsPerUnit);
  if (x < 0 || y < 0 || x >= tex.width || y >= tex.height) return 0;
  return tex.rgba[(size_t(y) * tex.width + x) * 4 + 3] / 255.f;
}

TEST_F(BoardFrameTest, AnOutlinedBoardIsDrawnInItsOutlineAndFittedByItsDrawnBounds) {
  const std::vector<std::string> levels = OutlinedBoardTexts();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(OutlinedBoardNames()[i]);
    StorePlayerAt({puzzle::LevelList::Normal, int(i)});
    Open(levels, int(i));
    Seconds(0.3f);
    const puzzle::BoardData& board = level().data->board;
    const puzzle::Extent outline = puzzle::ExtentOf(puzzle::BoardOutline(board), {});
    ASSERT_EQ(level().square->position().xy(), rt::Vec2(0, 0));
    // The panel's picture spans the outline, not the board's box, with room for its shadow.
    const std::optional<rt::Rect> panel = DrawnBounds(level().square->gameObject());
    ASSERT_TRUE(panel.has_value());
    constexpr float kShadowRoom = 0.25f, kPixel = 1 / 160.f;
    EXPECT_NEAR(panel->x, outline.minX - kShadowRoom, 2 * kPixel);
    EXPECT_NEAR(panel->x + panel->w, outline.maxX + kShadowRoom, 2 * kPixel);
    EXPECT_NEAR(panel->y, outline.minY - kShadowRoom, 2 * kPixel);
    EXPECT_NEAR(panel->y + panel->h, outline.maxY + kShadowRoom, 2 * kPixel);
    // It is opaque inside the outline and clear well outside it, its shadow included.
    const rt::Sprite& sprite = *level().squareRend->sprite;
    int inside = 0, outside = 0;
    for (float y = outline.minY; y <= outline.maxY; y += 0.1f)
      for (float x = outline.minX; x <= outline.maxX; x += 0.1f) {
        const float d = puzzle::BoardDistance(board, {x, y});
        if (d < -0.05f) {
          ++inside;
          EXPECT_GT(AlphaAt(sprite, {x, y}), 0.99f) << "inside at " << x << "," << y;
        } else if (d > 0.35f) {
          ++outside;
          EXPECT_LT(AlphaAt(sprite, {x, y}), 0.02f) << "outside at " << x << "," << y;
        }
      }
    EXPECT_GT(inside, 0);
    if (board.outline.size() > 6) {
      EXPECT_GT(outside, 0) << "the cross and the arch leave parts of their box empty";
    }
    // The whole outline shows between the bars, clear of every button.
    for (rt::Vec2 corner : {rt::Vec2{outline.minX, outline.minY}, rt::Vec2{outline.maxX, outline.minY},
                            rt::Vec2{outline.minX, outline.maxY}, rt::Vec2{outline.maxX, outline.maxY}})
      ExpectClear("the board's corner", corner);
    for (size_t h = 0; h < level().holes.size(); ++h) ExpectClear("hole " + std::to_string(h), hole(int(h)).transform().position().xy());
    screentest::Shot(engine, "outlined_" + OutlinedBoardNames()[i]);
  }
}

}  // namespace
}  // namespace boltfall::test
