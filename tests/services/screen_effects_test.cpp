/*
 * Runs four visual components in an engine with a 1080 by 2340 screen: a switch for canvas groups,
 * a looping scale pulse, a scrolling texture and an overlay with a hole. Each test builds its
 * objects, fills the components' public fields by hand, then steps fixed frames or calls the
 * component and reads the resulting state. Several checks guard what an effect borrows: the rest
 * scale must come back, and a material assigned to an image must not be changed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/game_config.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/render/material.h"
#include "runtime/ui/draw_list_builder.h"
#include "screens/hide_ui.h"
#include "services/cut_out.h"
#include "services/scroll_tex.h"
#include "services/zoom_effect.h"
#include "tests/runtime/ui/ui_test_scene.h"

namespace boltfall {
namespace {

// A fixed step makes durations countable in frames: 60 frames are one second.
constexpr float kFrame = 1.f / 60;

class ScreenEffectsTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  rt::Engine engine{1080, 2340};
};

TEST_F(ScreenEffectsTest, HideUIFlipsEveryGroupOnlyOnTesterBuilds) {
  // HideUI is not handed this object, yet its behaviour follows the isMkt flag set on it below.
  auto* config = engine.CreateObject("GameConfig")->AddComponent<GameConfig>();
  auto* hide = engine.CreateObject("HideUI")->AddComponent<HideUI>();
  std::vector<rt::CanvasGroup*> groups;
  for (const char* name : {"Screen", "Popups"}) {
    groups.push_back(engine.CreateObject(name)->AddComponent<rt::CanvasGroup>());
    hide->allCgs.push_back(groups.back());
  }
  groups[1]->alpha = 0.6f;  // left alone until the switch is used
  config->isMkt = false;
  hide->ChangeCgs();
  EXPECT_TRUE(hide->isCgOn);
  EXPECT_EQ(groups[0]->alpha, 1);
  // An exact comparison is right here, because the refused call must not write alpha at all.
  EXPECT_EQ(groups[1]->alpha, 0.6f);

  config->isMkt = true;
  hide->ChangeCgs();
  EXPECT_FALSE(hide->isCgOn);
  EXPECT_EQ(hide->cgValue, 0);
  for (auto* g : groups) EXPECT_EQ(g->alpha, 0);
  // Switching back on writes 1 to both groups; the 0.6 that the second one had before is not
  // restored.
  hide->ChangeCgs();
  EXPECT_EQ(hide->cgValue, 1);
  for (auto* g : groups) EXPECT_EQ(g->alpha, 1);
}

TEST_F(ScreenEffectsTest, ZoomPulsesToTenPercentAndBackWithoutGrowingAcrossShowAndHide) {
  rt::GameObject* button = engine.CreateObject("PlayButton");
  button->transform().SetLocalScale({2, 2, 1});
  // The button is inactive while the component is added, so thisTf is set before the first
  // activation starts a pulse.
  button->SetActive(false);
  auto* zoom = button->AddComponent<ZoomEffect>();
  zoom->thisTf = &button->transform();

  // Hidden part-way through a pulse, twice, then shown again.
  for (int cycle = 0; cycle < 2; ++cycle) {
    button->SetActive(true);
    // 17 frames are about 0.28 seconds, which stops the pulse away from its rest scale. If hiding
    // did not restore exactly 2, the next pulse would start from a larger scale and grow with each
    // cycle.
    Frames(17);
    button->SetActive(false);
    EXPECT_EQ(button->transform().localScale().x, 2) << "back at rest while hidden";
  }
  button->SetActive(true);
  // Just one tween may be running: those of the two hidden cycles must have been stopped, or
  // several would drive the same scale.
  EXPECT_EQ(engine.system<rt::TweenManager>().ActiveCount(), 1);
  // The start values lie outside the reachable scales, so the first frame replaces both. Over 120
  // frames, or two seconds, the scale should move between 2 and 2 * 1.1 = 2.2.
  float peak = 0, low = 10;
  for (int i = 0; i < 120; ++i) {
    engine.Frame(kFrame);
    peak = std::max(peak, button->transform().localScale().x);
    low = std::min(low, button->transform().localScale().x);
  }
  EXPECT_NEAR(peak, 2.2f, 0.01f);
  EXPECT_NEAR(low, 2.0f, 0.02f);
  EXPECT_EQ(engine.system<rt::TweenManager>().ActiveCount(), 1);

  engine.Destroy(button);
  // Frames are stepped so that the destruction is carried out; the endless pulse must end with its
  // button.
  Frames(2);
  EXPECT_EQ(engine.system<rt::TweenManager>().ActiveCount(), 0);
}

TEST_F(ScreenEffectsTest, ScrollTexMovesItsOwnCopyOfTheMaterial) {
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  auto shared = std::make_shared<rt::Material>("stripes");
  rt::Image* scrolled = uitest::MakeImage(engine, &canvas->transform(), "Scrolled", {300, 300}, {200, 200});
  rt::Image* other = uitest::MakeImage(engine, &canvas->transform(), "Other", {700, 300}, {200, 200});
  scrolled->material = other->material = shared;
  auto* scroll = scrolled->gameObject().AddComponent<ScrollTex>();
  scroll->img = scrolled;
  scroll->speed = {0.5f, 0};
  engine.Frame(kFrame);  // Start, then the first Update
  // Measured after the first frame, so any offset already added does not count. Then 60 frames of
  // 1/60 second at speed 0.5 add 0.5.
  const float start = scrolled->material->mainTextureOffset.x;
  Frames(60);
  EXPECT_NEAR(scrolled->material->mainTextureOffset.x - start, 0.5f, 1e-3f);
  EXPECT_EQ(scrolled->material->mainTextureOffset.y, 0);
  // The scrolled image now has a material of its own; moving the shared one would have scrolled
  // the other image too.
  EXPECT_NE(scrolled->material, shared);
  EXPECT_EQ(shared->mainTextureOffset, rt::Vec2(0, 0));
  EXPECT_EQ(other->material, shared);
}

TEST_F(ScreenEffectsTest, CutOutDrawsEverywhereButTheMaskAndLeavesItsMaterialAlone) {
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  rt::Image* mask = uitest::MakeImage(engine, &canvas->transform(), "Spotlight", {500, 500}, {200, 200});
  mask->material = std::make_shared<rt::Material>("mask");
  mask->material->stencilWrite = true;
  mask->material->stencilRef = 1;
  // With alpha 0 the mask itself is not seen, but it still writes the stencil that makes the hole.
  mask->color = rt::Color(1, 1, 1, 0);
  rt::GameObject* dimGo = engine.CreateObject("Dim", &canvas->transform());
  dimGo->AddComponent<rt::RectTransform>()->Stretch();
  auto* dim = dimGo->AddComponent<CutOut>();
  dim->color = rt::Color(0, 0, 0, 0.7f);
  dim->material = std::make_shared<rt::Material>("dim", rt::Color(1, 0.5f, 1, 1));
  // Must equal the mask's stencilRef, since the overlay is left out where the stencil holds this
  // number.
  dim->material->SetInt("_Stencil", 1);

  rt::DrawList list;
  rt::BuildDrawList(engine, list);
  // The first point lies in the mask, where neither image may draw. The other two lie outside its
  // 200 by 200 square, where the overlay alone covers them.
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({500, 500})), 0);
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({300, 500})), 1);
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({500, 1800})), 1);

  // The image's own material is untouched; the rendered copy follows its changes.
  EXPECT_EQ(dim->material->stencilComp, rt::StencilCompare::Always);
  dim->material->tint = rt::Color(0, 1, 0, 1);
  rt::MaterialPtr rendered = dim->GetModifiedMaterial();
  // NotEqual with reference 1 draws wherever the mask has not written 1. The new tint shows that
  // the copy is brought up to date on request and not fixed at the first draw.
  EXPECT_EQ(rendered->stencilComp, rt::StencilCompare::NotEqual);
  EXPECT_EQ(rendered->stencilRef, 1);
  EXPECT_EQ(rendered->tint, rt::Color(0, 1, 0, 1));
  // Without a material of its own it cuts out with the default one.
  dim->material = nullptr;
  EXPECT_EQ(dim->GetModifiedMaterial()->stencilComp, rt::StencilCompare::NotEqual);
}

}  // namespace
}  // namespace boltfall
