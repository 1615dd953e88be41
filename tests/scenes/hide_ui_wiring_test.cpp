// The testers' switch in the real Game scene: the H key hides the game screen and its popups at
// once and shows them again, on catalogues with the tester features only.
#include "catalogue/game_config.h"
#include "runtime/ui/ui_canvas_group.h"
#include "screens/hide_ui.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

class HideUiWiringTest : public BoardFixture {
 protected:
  void PressH() {
    engine.input().QueueKeyDown(rt::KeyFromChar('h'));
    Frames(1);
    engine.input().QueueKeyUp(rt::KeyFromChar('h'));
    Frames(1);
  }
};

TEST_F(HideUiWiringTest, TheHKeyFlipsTheWholeInterfaceOnTesterBuildsOnly) {
  OpenRoot(SourceDir() + "/data/levels", {puzzle::LevelList::Normal, 0});
  std::vector<HideUI*> switches = engine.FindObjectsOfType<HideUI>();
  ASSERT_EQ(switches.size(), 1u) << "the scene has no interface switch";
  const HideUI& hide = *switches[0];
  ASSERT_GE(hide.allCgs.size(), 2u) << "the screen and its popups";
  struct Case {
    bool tester;
    float afterFirst, afterSecond;
  };
  for (const Case& c : {Case{false, 1, 1}, Case{true, 0, 1}}) {
    SCOPED_TRACE(c.tester);
    GameConfig::Ins().isMkt = c.tester;
    PressH();
    for (const rt::Ref<rt::CanvasGroup>& group : hide.allCgs) EXPECT_EQ(group->alpha, c.afterFirst);
    PressH();
    for (const rt::Ref<rt::CanvasGroup>& group : hide.allCgs) EXPECT_EQ(group->alpha, c.afterSecond);
  }
}

}  // namespace
}  // namespace boltfall::test
