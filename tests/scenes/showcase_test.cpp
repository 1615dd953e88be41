/*
 * Runs the showcase scene without a window and checks first its physics, then its drawing. The
 * fixture loads the scene afresh for each test; the tests look pieces up by name, advance the
 * engine by whole frames, and read transforms or the draw list built from the scene.
 */
#include "scenes/showcase.h"

#include <gtest/gtest.h>

#include "platform/sdl/offscreen_target.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/ui/draw_list_builder.h"

namespace {

class ShowcaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boltfall::RegisterShowcaseScene(engine);
    engine.scenes().LoadScene(boltfall::kShowcaseScene);
  }
  // Looks at root objects only and returns the first match, or null if no root has the name.
  rt::GameObject* Find(const std::string& name) {
    for (rt::GameObject* go : engine.RootObjects())
      if (go->name == name) return go;
    return nullptr;
  }
  // The step is fixed, so 30 frames are half a second of scene time on any machine.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60);
  }
  rt::Engine engine;
};

TEST_F(ShowcaseTest, PlateSwingsOnItsHingeAndBallComesToRestOnTheFloor) {
  rt::GameObject* plate = Find("Plate");
  rt::GameObject* ball = Find("Ball");
  ASSERT_TRUE(plate && ball);
  rt::Vec2 pin = Find("Screw")->transform().position().xy();
  float startAngle = plate->transform().localRotation();
  // Measured before the first frame, as the distance the hinge must keep while the plate turns.
  float hangDistance = rt::Vec2::Distance(plate->transform().position().xy(), pin);

  Run(30);
  EXPECT_LT(plate->transform().localRotation(), startAngle - 20) << "the plate swings down";
  EXPECT_NEAR(rt::Vec2::Distance(plate->transform().position().xy(), pin), hangDistance, 0.02f)
      << "the hinge holds the plate at the pin";

  Run(600);
  auto* body = ball->GetComponent<rt::Rigidbody2D>();
  EXPECT_LT(body->velocity().Length(), 0.05f);
  // The floor's top is 0.2 above its position and the ball rests 0.35 higher, so their positions
  // end 0.55 apart.
  float floorTop = Find("Floor")->transform().position().y + 0.2f;
  EXPECT_NEAR(ball->transform().position().y, floorTop + 0.35f, 0.05f) << "resting on the floor";
}

TEST_F(ShowcaseTest, DrawsTheBoardTitleAndPieces) {
  Run(2);
  rt::DrawList list;
  rt::BuildDrawList(engine, list);
  int texts = 0;
  for (const rt::DrawCommand& c : list.commands) texts += c.kind == rt::DrawCommand::Kind::Text;
  EXPECT_EQ(texts, 2);
  EXPECT_GE(list.commands.size() - texts, 5u) << "board, plate, screw, ball, floor";

  platform::OffscreenTarget target(engine.screenWidth(), engine.screenHeight());
  target.Draw(list, engine.screenWidth(), engine.screenHeight());
  rt::Vec2 betweenHoles = engine.camera().WorldToScreenPoint({0.55f, 0.5f});
  uint32_t boardPixel = target.PixelAt(int(betweenHoles.x), int(betweenHoles.y));
  uint32_t background = target.PixelAt(5, engine.screenHeight() - 5);
  EXPECT_NE(boardPixel, background);
  // The shift leaves the pixel's top byte, which must exceed 192 of 255.
  EXPECT_GT(boardPixel >> 24, 0xC0u) << "the board is a light wood colour";
}

}  // namespace
