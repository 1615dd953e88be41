/*
 * Drives buttons, canvas groups and drag handlers with queued pointer events and checks who
 * receives them. Events are queued in screen positions and take effect when the engine runs its
 * next frame, so each test queues, runs a frame, and then looks at click counts, recorded drag
 * events or the answers of UiEventSystem. Positions are written in canvas coordinates and
 * converted on the way in.
 */
#include "runtime/ui/ui_event_system.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_canvas_group.h"
#include "runtime/ui/ui_drag.h"
#include "runtime/ui/ui_text.h"
#include "tests/runtime/ui/ui_test_scene.h"

namespace {

constexpr float kDt = 1.f / 60;

class UiEvents : public ::testing::Test {
 protected:
  rt::Engine engine{1080, 2340};
  rt::Canvas* canvas = uitest::MakeCanvas(engine);

  // A button with a background image; counts its clicks.
  rt::Button* MakeButton(const char* name, rt::Vec2 center, int* clicks, rt::Transform* parent = nullptr) {
    // The listener keeps the bare pointer to the counter, so the counter must live for as long as
    // the button can be clicked.
    rt::Image* img = uitest::MakeImage(engine, parent ? parent : &canvas->transform(), name, center, {200, 100});
    auto* b = img->gameObject().AddComponent<rt::Button>();
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Press and release go into separate frames, so each is handled on its own. A click has been
  // counted by the time this returns.
  void Tap(rt::Vec2 canvasPoint) {
    engine.input().QueuePointerDown(uitest::Screen(canvasPoint));
    engine.Frame(kDt);
    engine.input().QueuePointerUp(uitest::Screen(canvasPoint));
    engine.Frame(kDt);
  }
};

TEST_F(UiEvents, ClickGoesToTheTopmostButton) {
  int below = 0, above = 0;
  MakeButton("below", {500, 500}, &below);
  MakeButton("above", {550, 500}, &above);  // later sibling draws on top
  // The buttons are 200 wide: the lower one spans x 400 to 600, the upper 450 to 650. 540 is in
  // both; 420, further down, is in the lower one alone.
  Tap({540, 500});                          // inside both
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Tap({420, 500});  // only the lower one
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);
}

TEST_F(UiEvents, HigherCanvasIsTopmostWhateverItsCreationOrder) {
  rt::Canvas* popup = uitest::MakeCanvas(engine, "popup", 10);
  int board = 0, dialog = 0;
  // The dialog's button is made before the board's, so going by the age of the buttons would put
  // the board on top; the canvas order of 10 has to decide.
  MakeButton("dialog", {500, 500}, &dialog, &popup->transform());
  MakeButton("board", {500, 500}, &board);
  Tap({500, 500});
  EXPECT_EQ(dialog, 1);
  EXPECT_EQ(board, 0);
}

TEST_F(UiEvents, CanvasGroupLetsThroughOrBlocks) {
  int below = 0, above = 0;
  MakeButton("below", {500, 500}, &below);
  rt::Button* top = MakeButton("above", {500, 500}, &above);
  auto* group = top->gameObject().AddComponent<rt::CanvasGroup>();

  group->blocksRaycasts = false;  // the pointer passes through to what lies behind
  Tap({500, 500});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);

  group->blocksRaycasts = true;
  // The count below stays at 1 from the first tap: a group that cannot be interacted with still
  // stops the pointer, and Raycast still names its object. The two flags are therefore separate
  // questions, who is hit and whether the hit does anything.
  group->interactable = false;  // blocks, but does not click
  Tap({500, 500});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);
  EXPECT_EQ(engine.system<rt::UiEventSystem>().Raycast(uitest::Screen({500, 500})), &top->gameObject());
}

TEST_F(UiEvents, GroupOnAParentAppliesToTheWholeSubtree) {
  int clicks = 0;
  rt::GameObject* panel = engine.CreateObject("panel", &canvas->transform());
  // The button is placed at {500, 500} inside the panel and tapped at {500, 500} on the canvas,
  // which works because the stretched panel shares the canvas's coordinates.
  panel->AddComponent<rt::RectTransform>()->Stretch();
  auto* group = panel->AddComponent<rt::CanvasGroup>();
  MakeButton("inside", {500, 500}, &clicks, &panel->transform());
  group->interactable = false;
  Tap({500, 500});
  EXPECT_EQ(clicks, 0);
  // The same tap now clicks, which shows that the earlier zero came from the group and not from a
  // missed button.
  group->interactable = true;
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ClickOnlyOnReleaseOverTheSameButton) {
  int a = 0, b = 0;
  MakeButton("a", {300, 500}, &a);
  MakeButton("b", {800, 500}, &b);
  engine.input().QueuePointerDown(uitest::Screen({300, 500}));
  engine.Frame(kDt);
  EXPECT_EQ(a, 0) << "a press alone is no click";
  engine.input().QueuePointerMove(uitest::Screen({800, 500}));
  // The move and the release are handled in one frame. Button a had the press but not the release,
  // and b the release but not the press, so neither counts.
  engine.input().QueuePointerUp(uitest::Screen({800, 500}));
  engine.Frame(kDt);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // Press and release within one frame still clicks once.
  engine.input().QueuePointerDown(uitest::Screen({300, 500}));
  // Both events are queued before the frame runs, so they must be handled in turn; looking just at
  // the pointer's state at the end of the frame would miss the press. The total of 1 also shows
  // that the abandoned press above left nothing behind.
  engine.input().QueuePointerUp(uitest::Screen({300, 500}));
  engine.Frame(kDt);
  EXPECT_EQ(a, 1);
}

TEST_F(UiEvents, NotInteractableButtonIgnoresThePointerButStillCoversTheBoard) {
  int clicks = 0;
  rt::Button* b = MakeButton("b", {500, 500}, &clicks);
  b->interactable = false;
  engine.input().QueuePointerDown(uitest::Screen({500, 500}));
  engine.Frame(kDt);
  // Asked while the press is still held: the disabled button counts as interface under the
  // pointer, yet does not become pressed.
  EXPECT_TRUE(engine.system<rt::UiEventSystem>().IsPointerOverUI());
  EXPECT_FALSE(b->isPressed());
  engine.input().QueuePointerUp(uitest::Screen({500, 500}));
  engine.Frame(kDt);
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, PressShrinksTheButtonAndReleaseRestoresIt) {
  int clicks = 0;
  rt::Button* b = MakeButton("b", {500, 500}, &clicks);
  engine.input().QueuePointerDown(uitest::Screen({500, 500}));
  // 20 frames are a third of a second, enough for the scale to settle. It has to arrive at the
  // target, since the comparison allows for no more than float rounding. Holding this long does
  // not cost the click, which is checked at the end.
  for (int i = 0; i < 20; ++i) engine.Frame(kDt);
  EXPECT_TRUE(b->isPressed());
  EXPECT_FLOAT_EQ(b->visualScale(), b->pressedScale);
  engine.input().QueuePointerUp(uitest::Screen({500, 500}));
  for (int i = 0; i < 20; ++i) engine.Frame(kDt);
  EXPECT_FLOAT_EQ(b->visualScale(), 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, HandlersRunBeforeGameUpdateOfTheSameFrame) {
  struct Probe : rt::Component {
    int* clicks;
    int seenInUpdate = -1;
    // Overwritten on each update, so it holds what the latest frame saw.
    void Update() override { seenInUpdate = *clicks; }
  };
  int clicks = 0;
  MakeButton("b", {500, 500}, &clicks);
  auto* probe = engine.CreateObject("probe")->AddComponent<Probe>();
  // Update reads through this pointer, so it must be set before the first frame runs.
  probe->clicks = &clicks;
  engine.Frame(kDt);
  Tap({500, 500});
  // Tap ends with the frame that handles the release, and no frame follows. If the click handler
  // ran after Update, the probe would still hold 0.
  EXPECT_EQ(probe->seenInUpdate, 1);
}

TEST_F(UiEvents, PointerOverUiOnlyWhereSomethingCatchesIt) {
  rt::Image* label = uitest::MakeImage(engine, &canvas->transform(), "label", {500, 500}, {200, 100});
  label->gameObject().AddComponent<rt::Text>("LEVEL 1");
  label->raycastTarget = false;  // decoration only
  uitest::MakeImage(engine, &canvas->transform(), "panel", {500, 1500}, {200, 100});
  struct Case {
    rt::Vec2 at;
    bool over;
  } cases[] = {{{500, 500}, false}, {{500, 1500}, true}, {{900, 900}, false}};
  for (const auto& c : cases) {
    engine.input().QueuePointerDown(uitest::Screen(c.at));
    engine.Frame(kDt);
    EXPECT_EQ(engine.system<rt::UiEventSystem>().IsPointerOverUI(), c.over) << c.at.x << "," << c.at.y;
    // Releasing before the next case keeps one press from carrying over into it.
    engine.input().QueuePointerUp(uitest::Screen(c.at));
    engine.Frame(kDt);
  }
}

// Between presses the answer follows the pointer and the interface as they are in that frame.
TEST_F(UiEvents, PointerOverUiWithoutAPressFollowsPointerAndInterface) {
  rt::Image* panel = uitest::MakeImage(engine, &canvas->transform(), "panel", {500, 1500}, {200, 100});
  auto& events = engine.system<rt::UiEventSystem>();
  // The steps build on each other, so their order matters. Hiding and showing the panel queue no
  // pointer event: the answer must change while the pointer rests at its last position, which
  // rules out working it out just when the pointer moves.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool over;
  } steps[] = {
      {"pointer over the panel", [&] { engine.input().QueuePointerMove(uitest::Screen({500, 1500})); }, true},
      {"panel hidden", [&] { panel->gameObject().SetActive(false); }, false},
      {"panel shown again", [&] { panel->gameObject().SetActive(true); }, true},
      {"pointer off the panel", [&] { engine.input().QueuePointerMove(uitest::Screen({900, 900})); }, false},
  };
  for (const Step& s : steps) {
    s.act();
    engine.Frame(kDt);
    EXPECT_EQ(events.IsPointerOverUI(), s.over) << s.what;
  }
}

TEST_F(UiEvents, DragBeginsPastTheThresholdAndReportsPositions) {
  int clicks = 0;
  rt::Button* b = MakeButton("card", {500, 500}, &clicks);
  auto* drag = b->gameObject().AddComponent<rt::DragHandler>();
  std::vector<std::string> log;
  // Filled in step with the log, so events[0] is the begin, events[1] the drag and the last one
  // the end.
  std::vector<rt::PointerEvent> events;
  drag->onBeginDrag = [&](const rt::PointerEvent& e) { log.push_back("begin"), events.push_back(e); };
  drag->onDrag = [&](const rt::PointerEvent& e) { log.push_back("drag"), events.push_back(e); };
  drag->onEndDrag = [&](const rt::PointerEvent& e) { log.push_back("end"), events.push_back(e); };

  rt::Vec2 press = uitest::Screen({500, 500});
  engine.input().QueuePointerDown(press);
  engine.Frame(kDt);
  engine.input().QueuePointerMove(press + rt::Vec2(4, 0));  // under the threshold
  engine.Frame(kDt);
  EXPECT_TRUE(log.empty());
  // 40 pixels is past the threshold. This move reports the begin and no drag along with it; the
  // first drag comes with the next move.
  engine.input().QueuePointerMove(press + rt::Vec2(40, 0));
  engine.Frame(kDt);
  engine.input().QueuePointerMove(press + rt::Vec2(60, 20));
  engine.Frame(kDt);
  engine.Frame(kDt);  // no move: no event
  engine.input().QueuePointerUp(press + rt::Vec2(60, 20));
  engine.Frame(kDt);

  ASSERT_EQ(log, (std::vector<std::string>{"begin", "drag", "end"}));
  // The press position stays where the pointer went down, not where the threshold was crossed.
  for (const auto& e : events) EXPECT_EQ(e.pressPosition, press);
  EXPECT_EQ(events[0].position, press + rt::Vec2(40, 0));
  EXPECT_EQ(events[1].position, press + rt::Vec2(60, 20));
  // Measured from the previous reported position: (60, 20) less (40, 0).
  EXPECT_EQ(events[1].delta, rt::Vec2(20, 20));
  // The release at (60, 20) from the centre is still over the 200 x 100 button, so it is the drag
  // that prevents the click, not leaving the button.
  EXPECT_EQ(clicks, 0) << "a drag is no click";
}

}  // namespace
