// The loading screen's sky carries a pattern that drifts: its image scrolls its own copy of the
// material at its speed, and the drawn pattern moves from one frame to the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/core/log.h"
#include "runtime/core/engine.h"
#include "runtime/io/memory_prefs.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/material.h"
#include "runtime/ui/draw_list_builder.h"
#include "scenes/loading_scene.h"
#include "services/scroll_tex.h"

namespace boltfall {
namespace {

constexpr float kFrame = 1.f / 60;

// The texture coordinates drawn with the image's texture, in draw order.
std::vector<rt::Vec2> DrawnUvs(rt::Engine& engine, const rt::Image& image) {
  rt::DrawList list;
  rt::BuildDrawList(engine, list);
  std::vector<rt::Vec2> uvs;
  for (const rt::DrawCommand& c : list.commands) {
    if (c.kind != rt::DrawCommand::Kind::Mesh || !image.sprite || c.texture != image.sprite->texture) continue;
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) uvs.push_back(list.vertices[list.indices[i]].uv);
  }
  return uvs;
}

TEST(LoadingPatternTest, TheSkyPatternDriftsAtItsSpeed) {
  rt::LogCapture log;  // the launch's lines stay out of the test output
  rt::Engine engine;
  engine.services().prefs = std::make_shared<rt::MemoryPreferenceStore>();
  // A long load: the screen stays while the pattern is watched.
  RegisterLoadingScene(engine, {std::string(BOLTFALL_SOURCE_DIR) + "/data/catalogue.json", 30});
  engine.scenes().LoadScene("Loading");
  engine.Frame(kFrame);
  std::vector<ScrollTex*> scrolls = engine.FindObjectsOfType<ScrollTex>();
  ASSERT_EQ(scrolls.size(), 1u) << "the loading screen has no drifting pattern";
  const ScrollTex& scroll = *scrolls[0];
  ASSERT_TRUE(scroll.img && scroll.img->material);
  EXPECT_GT(scroll.speed.x * scroll.speed.x + scroll.speed.y * scroll.speed.y, 0) << "the pattern stands still";
  const rt::Vec2 start = scroll.img->material->mainTextureOffset;
  const std::vector<rt::Vec2> before = DrawnUvs(engine, *scroll.img);
  ASSERT_FALSE(before.empty()) << "the pattern is not drawn";
  // A front end refuses a whole frame's textured meshes for one coordinate past the texture.
  for (rt::Vec2 uv : before)
    ASSERT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "texture coordinate " << uv.x << "," << uv.y;
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  const rt::Vec2 moved = scroll.img->material->mainTextureOffset - start;
  EXPECT_NEAR(moved.x, scroll.speed.x, 1e-3f);
  EXPECT_NEAR(moved.y, scroll.speed.y, 1e-3f);
  const std::vector<rt::Vec2> after = DrawnUvs(engine, *scroll.img);
  EXPECT_NE(after, before) << "the drawn pattern did not move";
  for (rt::Vec2 uv : after)
    ASSERT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "texture coordinate " << uv.x << "," << uv.y;
}

}  // namespace
}  // namespace boltfall
