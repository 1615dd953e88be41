/*
 * Drives the colour and alpha tweens through a real engine on a sprite, an image and a canvas
 * group. The tweens are started by free functions that take the component, and engine.Frame moves
 * them along. One test reads the values halfway and after the end; the other destroys the target
 * midway and then checks the tween manager.
 */
#include "runtime/anim/render_tweens.h"

#include <gtest/gtest.h>

#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/render/sprite_renderer.h"
#include "runtime/ui/ui_canvas_group.h"
#include "runtime/ui/ui_image.h"

namespace {

constexpr float kTweenStep = 1.f / 60;

TEST(RenderTweens, ColourAndAlphaReachTheirTargets) {
  rt::Engine engine;
  auto* sprite = engine.CreateObject("s")->AddComponent<rt::SpriteRenderer>();
  auto* image = engine.CreateObject("i")->AddComponent<rt::Image>();
  auto* group = engine.CreateObject("g")->AddComponent<rt::CanvasGroup>();
  rt::TweenColor(*sprite, rt::Color(1, 0, 0, 1), 0.5f).SetEase(rt::Ease::Linear);
  rt::TweenAlpha(*image, 0.f, 0.5f).SetEase(rt::Ease::Linear);
  rt::TweenAlpha(*group, 0.25f, 0.5f).SetEase(rt::Ease::Linear);
  // 15 frames of 1/60 s make 0.25 s, half the duration, so the linear green channel has gone from
  // 1 to about 0.5.
  for (int i = 0; i < 15; ++i) engine.Frame(kTweenStep);
  EXPECT_NEAR(sprite->color.g, 0.5f, 0.02f);
  EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(image->color.r, 1) << "alpha tweens leave the colour alone";
  for (int i = 0; i < 30; ++i) engine.Frame(kTweenStep);
  EXPECT_EQ(sprite->color, rt::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

TEST(RenderTweens, DestroyedTargetStopsItsTween) {
  rt::Engine engine;
  auto* image = engine.CreateObject("i")->AddComponent<rt::Image>();
  bool completed = false;
  rt::TweenAlpha(*image, 0.f, 0.5f).OnComplete([&] { completed = true; });
  engine.Frame(kTweenStep);
  engine.Destroy(&image->gameObject());
  // A full second is twice the duration, so a tween that outlived its image would have completed
  // by now.
  for (int i = 0; i < 60; ++i) engine.Frame(kTweenStep);
  EXPECT_FALSE(completed);
  EXPECT_EQ(engine.system<rt::TweenManager>().ActiveCount(), 0);
}

}  // namespace
