/*
 * Feeds hand-built SDL events to WindowEvents and checks the pointer, keys and pause notifications
 * that reach the engine. In the input tests Handle takes the events, engine.Frame runs, and only
 * then is engine.input() read. Pause notifications are checked without running a frame. The
 * fixture sets a layout before each test, because window positions are turned into screen
 * positions through it.
 */
#include "platform/sdl/window_events.h"

#include <gtest/gtest.h>

namespace {

// Records pause notifications.
class PauseLog : public rt::Component {
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// The default device number 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks a mouse event
// that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

class WindowEventsTest : public ::testing::Test {
 protected:
  // A window twice as wide as the 540 x 1170 screen needs: the screen sits in the middle.
  void SetUp() override { events.SetLayout(platform::Viewport::Fit(540, 1170, 1080, 1170), 1080, 1170, 1080); }
  // Must stay declared before the events member, which is constructed from it and destroyed first.
  rt::Engine engine;
  platform::WindowEvents events{engine};
};

TEST_F(WindowEventsTest, MouseMapsThroughTheLetterbox) {
  // The 540 wide screen is centred in 1080, leaving bars of 270 on each side: x = 370 - 270 = 100,
  // and y is unchanged.
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 370, 100));
  engine.Frame(1.f / 60);
  EXPECT_TRUE(engine.input().GetMouseButtonDown());
  EXPECT_EQ(engine.input().mousePosition(), rt::Vec2(100, 100));
  events.Handle(Mouse(SDL_MOUSEBUTTONUP, 380, 110));
  engine.Frame(1.f / 60);
  EXPECT_TRUE(engine.input().GetMouseButtonUp());
  EXPECT_EQ(engine.input().mousePosition(), rt::Vec2(110, 110));
}

TEST_F(WindowEventsTest, HighDensityOutputMapsBackToScreenPixels) {
  // A 540 x 1170 window drawn at 1080 x 2340 output pixels.
  events.SetLayout(platform::Viewport::Fit(540, 1170, 1080, 2340), 540, 1170, 1080);
  // The output has two pixels per window unit, so (100, 200) becomes (200, 400) there, and the
  // viewport's scale of 2 brings it back to (100, 200).
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  engine.Frame(1.f / 60);
  EXPECT_EQ(engine.input().mousePosition(), rt::Vec2(100, 200));
}

TEST_F(WindowEventsTest, FirstFingerIsThePointerAndTouchMouseCopiesAreIgnored) {
  events.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
  events.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                  // a second finger
  engine.Frame(1.f / 60);
  EXPECT_TRUE(engine.input().GetMouseButtonDown());
  // Half of 1080 is 540, less the bar of 270 gives 270; half of 1170 is 585. Had the second finger
  // counted, x would be 972 - 270 = 702.
  EXPECT_EQ(engine.input().mousePosition(), rt::Vec2(270, 585));

  events.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  engine.Frame(1.f / 60);
  EXPECT_TRUE(engine.input().GetMouseButton()) << "the second finger lifting does not end the press";
  events.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
  events.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
  engine.Frame(1.f / 60);
  EXPECT_TRUE(engine.input().GetMouseButtonUp());
  EXPECT_EQ(engine.input().mousePosition(), rt::Vec2(270, 292.5f));
}

TEST_F(WindowEventsTest, KeysReachTheEngineAndEscapeOrCloseQuits) {
  EXPECT_TRUE(events.Handle(Key(SDL_KEYDOWN, SDLK_SPACE)));
  EXPECT_TRUE(events.Handle(Key(SDL_KEYDOWN, SDLK_r)));
  EXPECT_TRUE(events.Handle(Key(SDL_KEYDOWN, SDLK_F1)));  // no rt::Key: ignored
  engine.Frame(1.f / 60);
  EXPECT_TRUE(engine.input().GetKeyDown(rt::Key::Space));
  EXPECT_TRUE(engine.input().GetKeyDown(rt::KeyFromChar('R')));
  // A false result means quit; a key that is merely ignored, such as F1 above, still returns true.
  EXPECT_FALSE(events.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE)));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(events.Handle(quit));
}

TEST_F(WindowEventsTest, FocusLossAndMinimisePauseOnceAndResume) {
  // The component must exist before the events are handled, or it would miss the notifications.
  auto* log = engine.CreateObject("log")->AddComponent<PauseLog>();
  for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                  SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST})
    events.Handle(Window(e));
  // Five events give three notifications: the two losses in a row pause once, the two returns
  // resume once, and the last loss pauses again.
  EXPECT_EQ(log->pauses, (std::vector<bool>{true, false, true}));
}

}  // namespace
