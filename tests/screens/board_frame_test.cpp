// The shipped levels opened in the real Game scene, for a player at that level: no hole, screw or
// key of the board lies under a button of the top or bottom bar, or off the screen.
#include "screens/board_frame.h"

#include "puzzle/key.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_event_system.h"
#include "save/player_record.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

class BoardFrameTest : public BoardFixture {
 protected:
  // Opens a shipped level with the record of a returning player who has reached it.
  void OpenAsPlayer(LevelChoice choice) {
    PlayerRecord r = PlayerRecord::New(0);
    r.isNew = false;
    r.isRate = true;  // no rating popup over the board
    r.level = r.indexLevel = choice.list == puzzle::LevelList::Normal ? choice.index : 31;
    r.challengeLevelShown = r.level;  // no challenge offer over the board
    r.isChallenge = choice.list == puzzle::LevelList::Challenge;
    prefs->SetString(DataManager::DATA_SAVED, ToStoredText(r));  // read by the first launch
    if (DataManager::Exists()) DataManager::Ins().dataSaved = r;   // the managers stay between loads
    OpenRoot(SourceDir() + "/data/levels", choice);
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

}  // namespace
}  // namespace boltfall::test
