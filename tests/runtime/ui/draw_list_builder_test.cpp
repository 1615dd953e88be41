/*
 * Checks the order and the placing of the quads that BuildDrawList makes from world sprites and
 * canvas images. Each element under test carries its own red value; after a build, the red values
 * are read back in index order, so a whole drawing order is compared as one list of numbers. The
 * last test looks at vertex positions instead.
 */
#include "runtime/ui/draw_list_builder.h"

#include <gtest/gtest.h>

#include "runtime/render/art_image.h"
#include "runtime/render/sprite_renderer.h"
#include "tests/runtime/ui/ui_test_scene.h"

namespace {

// 8 pixels at 8 pixels per unit make a sprite one world unit wide.
rt::SpritePtr SquareSprite() {
  rt::ArtImage img(8, 8);
  img.Fill(rt::Shape::RoundedRect({0, 0, 8, 8}, 0), rt::Color::White());
  return img.ToSprite("square", 8);
}

// Red channel of each quad, in drawing order (renderers tag themselves by colour).
std::vector<float> QuadTags(const rt::DrawList& list) {
  std::vector<float> tags;
  for (const auto& cmd : list.commands) {
    if (cmd.kind != rt::DrawCommand::Kind::Mesh) continue;
    // A quad takes six indices, so the step lands on the first index of each, and one vertex is
    // enough to read the tag. Commands of other kinds are passed over, as their index range need
    // not hold quads.
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6)
      tags.push_back(list.vertices[list.indices[i]].color.r);
  }
  return tags;
}

class DrawOrder : public ::testing::Test {
 protected:
  rt::Engine engine{1080, 2340};
  rt::SpritePtr sprite = SquareSprite();
  rt::SpriteRenderer* Make(float tag, int order) {
    auto* r = engine.CreateObject("r")->AddComponent<rt::SpriteRenderer>(sprite, order);
    r->color = {tag, 1, 1, 1};
    return r;
  }
  std::vector<float> Draw() {
    rt::DrawList list;
    rt::BuildDrawList(engine, list);
    return QuadTags(list);
  }
};

TEST_F(DrawOrder, WorldBySortingOrderThenCreation) {
  Make(0.1f, 2);
  Make(0.2f, 0);
  Make(0.3f, 0);
  Make(0.4f, -1);
  // Order -1 comes first, then the two at 0 as they were created, then 2. The floats can be
  // compared exactly because the colour reaches the vertices unchanged.
  EXPECT_EQ(Draw(), (std::vector<float>{0.4f, 0.2f, 0.3f, 0.1f}));
}

TEST_F(DrawOrder, ReEnabledRendererKeepsItsCreationPlace) {
  auto* first = Make(0.1f, 0);
  Make(0.2f, 0);
  first->gameObject().SetActive(false);
  EXPECT_EQ(Draw(), (std::vector<float>{0.2f}));
  first->gameObject().SetActive(true);
  // Were the renderer simply put at the end when it comes back, this would read 0.2, 0.1.
  EXPECT_EQ(Draw(), (std::vector<float>{0.1f, 0.2f}));
}

TEST_F(DrawOrder, DestroyedRendererIsNotDrawn) {
  auto* gone = Make(0.1f, 0);
  Make(0.2f, 0);
  engine.Destroy(&gone->gameObject());
  // Destroy is followed by a frame before drawing, so the test does not ask for the object to be
  // gone at once.
  engine.Frame(1.f / 60);
  EXPECT_EQ(Draw(), (std::vector<float>{0.2f}));
}

TEST_F(DrawOrder, CanvasesAfterWorldBySortingOrderThenHierarchy) {
  Make(0.1f, 100);  // world, however high its order, is under every canvas
  rt::Canvas* top = uitest::MakeCanvas(engine, "top", 5);
  rt::Canvas* low = uitest::MakeCanvas(engine, "low", 1);
  rt::Canvas* lowLater = uitest::MakeCanvas(engine, "lowLater", 1);
  uitest::MakeImage(engine, &top->transform(), "a", {100, 100}, {10, 10})->color = {0.5f, 1, 1, 1};
  uitest::MakeImage(engine, &lowLater->transform(), "c", {100, 100}, {10, 10})->color = {0.7f, 1, 1, 1};
  rt::Image* b1 = uitest::MakeImage(engine, &low->transform(), "b1", {100, 100}, {10, 10});
  b1->color = {0.6f, 1, 1, 1};
  // Children draw after their parent, siblings in order.
  uitest::MakeImage(engine, &b1->transform(), "b1child", {0, 0}, {5, 5})->color = {0.62f, 1, 1, 1};
  uitest::MakeImage(engine, &low->transform(), "b2", {100, 100}, {10, 10})->color = {0.65f, 1, 1, 1};
  // The world sprite leads in spite of its order of 100. The two canvases at 1 follow in the order
  // they were made, 0.6 to 0.65 and then 0.7, and the canvas at 5 ends the list although it was
  // created first.
  EXPECT_EQ(Draw(), (std::vector<float>{0.1f, 0.6f, 0.62f, 0.65f, 0.7f, 0.5f}));
}

TEST_F(DrawOrder, InactiveAndTransparentElementsAreSkipped) {
  rt::Canvas* c = uitest::MakeCanvas(engine);
  uitest::MakeImage(engine, &c->transform(), "hidden", {0, 0}, {10, 10})->gameObject().SetActive(false);
  // The tag 0.3 would turn up in the result if an image with zero alpha still produced a quad.
  uitest::MakeImage(engine, &c->transform(), "clear", {0, 0}, {10, 10})->color = rt::Color(0.3f, 1, 1, 0);
  uitest::MakeImage(engine, &c->transform(), "shown", {0, 0}, {10, 10})->color = {0.4f, 1, 1, 1};
  EXPECT_EQ(Draw(), (std::vector<float>{0.4f}));
}

TEST_F(DrawOrder, SpriteQuadSitsOnTheCameraMapping) {
  // Camera: 10 units tall on 2340 pixels; a 1 x 1 unit sprite at (1, 2).
  auto* r = Make(0.5f, 0);
  r->drawSize = rt::Vec2{1, 1};
  r->transform().SetLocalPosition({1, 2, 0});
  rt::DrawList list;
  rt::BuildDrawList(engine, list);
  ASSERT_EQ(list.vertices.size(), 4u);
  // 2340 pixels over 10 units. Screen y grows downwards from the top, so the sprite's upper edge
  // at world y 2.5 is at 1170 - 585 = 585 and its lower edge one unit further down, at 819. Its
  // sides, at x 0.5 and 1.5, fall on 657 and 891.
  float ppu = 234;
  EXPECT_NEAR(list.vertices[0].position.x, 540 + 0.5f * ppu, 1e-3);
  EXPECT_NEAR(list.vertices[0].position.y, 1170 - 2.5f * ppu + ppu, 1e-3);  // bottom-left corner
  EXPECT_NEAR(list.vertices[2].position.x, 540 + 1.5f * ppu, 1e-3);
  EXPECT_NEAR(list.vertices[2].position.y, 1170 - 2.5f * ppu, 1e-3);
  EXPECT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, sprite->texture);
}

}  // namespace
