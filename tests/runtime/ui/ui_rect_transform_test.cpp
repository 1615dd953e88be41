/*
 * Places elements by anchors, pivot, position and size, then compares their boxes on screen with
 * boxes worked out by hand. ScreenBox takes an element's own rect through LocalToScreen, and
 * ExpectBox allows a hundredth of a pixel for rounding. Inputs are canvas pixels with y up and
 * results are screen pixels with y down, so an element's top on screen is 2340 minus its canvas
 * top.
 */
#include "runtime/ui/ui_rect_transform.h"

#include <gtest/gtest.h>

#include "tests/runtime/ui/ui_test_scene.h"

namespace {

struct AnchorCase {
  const char* name;
  rt::Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  rt::Rect expectedScreen;  // x, y (top-left), w, h in screen pixels
};

// Screen bounding box of an element's rect.
rt::Rect ScreenBox(const rt::RectTransform& rt) {
  // The parameter shares its name with the namespace, but a name before :: is looked up only among
  // namespaces and types, so rt::Affine2 still resolves.
  rt::Affine2 m = rt.LocalToScreen();
  rt::Rect r = rt.rect();
  // Two opposite corners are enough only for turns in steps of 90 degrees; at other angles the
  // remaining corners would reach outside this box.
  rt::Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
  // The change from y up to y down swaps which corner is on top, hence the minimum and the
  // absolute differences.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void ExpectBox(rt::Rect got, rt::Rect want, const char* name) {
  EXPECT_NEAR(got.x, want.x, 1e-2) << name;
  EXPECT_NEAR(got.y, want.y, 1e-2) << name;
  EXPECT_NEAR(got.w, want.w, 1e-2) << name;
  EXPECT_NEAR(got.h, want.h, 1e-2) << name;
}

// Take "bottom bar": its anchor is canvas (540, 0), the position lifts the pivot to (540, 100),
// and the bottom-centre pivot puts the rect at x 390..690, y 100..200. Its top on screen is 2340 -
// 200 = 2140. For "stretched with margin" the anchors span the canvas, so the size is 1080 - 40 by
// 2340 - 40.
TEST(RectTransformLayout, AnchorsPivotAndSizeOnTheCanvas) {
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 1120, 200, 100}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 30, 100, 50}},
      {"stretched with margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 2300}},
      {"bottom bar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {300, 100}, {390, 2140, 300, 100}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 200}, {0, 10, 1080, 200}},
      {"right pivot", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 100}, {970, 1120, 100, 100}},
  };
  for (const auto& c : cases) {
    rt::Engine engine(1080, 2340);
    rt::Canvas* canvas = uitest::MakeCanvas(engine);
    auto* rt = engine.CreateObject(c.name, &canvas->transform())->AddComponent<rt::RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.sizeDelta;
    ExpectBox(ScreenBox(*rt), c.expectedScreen, c.name);
  }
}

TEST(RectTransformLayout, ChildResolvesAgainstParentRect) {
  rt::Engine engine(1080, 2340);
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  auto* panel = engine.CreateObject("panel", &canvas->transform())->AddComponent<rt::RectTransform>();
  panel->Place({0, 0}, {100, 200}, {400, 300}, {0, 0});  // canvas x 100..500, y 200..500
  auto* child = engine.CreateObject("child", &panel->transform())->AddComponent<rt::RectTransform>();
  // The anchors span canvas x 300..500 and y 200..500. Taking 20 off each size leaves 180 x 280,
  // centred by the default pivot, so x begins at 310 and the top is at 490.
  child->anchorMin = {0.5f, 0};
  child->anchorMax = {1, 1};
  child->sizeDelta = {-20, -20};  // right half of the panel, 10 px inset
  ExpectBox(ScreenBox(*child), {310, 2340 - 490, 180, 280}, "child");
}

TEST(RectTransformLayout, ScaleAndRotationApplyAroundThePivot) {
  rt::Engine engine(1080, 2340);
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  auto* rt = engine.CreateObject("popup", &canvas->transform())->AddComponent<rt::RectTransform>();
  rt->Place({0, 0}, {100, 100}, {100, 50}, {0, 0});
  rt->transform().SetLocalScale({2, 2, 1});
  ExpectBox(ScreenBox(*rt), {100, 2340 - 200, 200, 100}, "scaled about bottom-left pivot");
  // The pivot point stays at canvas (100, 100) and the rect moves around it, to x 50..150 and y
  // 75..125. The quarter turn then swaps the sides, giving x 75..125 and y 50..150.
  rt->pivot = {0.5f, 0.5f};
  rt->transform().SetLocalScale({1, 1, 1});
  rt->transform().SetLocalRotation(90);
  ExpectBox(ScreenBox(*rt), {75, 2340 - 150, 50, 100}, "rotated about centre");
  // Both points tell the turned rect from the unturned one: canvas (100, 140) lies only in the
  // turned rect, (140, 100) only in the unturned one.
  EXPECT_TRUE(rt->ContainsScreenPoint({100, 2340 - 140}));
  EXPECT_FALSE(rt->ContainsScreenPoint({140, 2340 - 100}));
}

TEST(RectTransformLayout, CanvasFitsReferenceInsideTheScreen) {
  // Half-size screen: half scale. A wider screen keeps the height and grows the canvas width.
  struct Case {
    int w, h;
    float scale, canvasW, canvasH;
  } cases[] = {{540, 1170, 0.5f, 1080, 2340}, {1170, 1170, 0.5f, 2340, 2340}, {1080, 4680, 1, 1080, 4680}};
  // The scale is the smaller of the two screen-to-reference ratios. For 1170 x 1170 these are
  // about 1.08 and 0.5, so 0.5 is used and the canvas becomes 1170 / 0.5 = 2340 on each side.
  for (const auto& c : cases) {
    rt::Engine engine(c.w, c.h);
    rt::Canvas* canvas = uitest::MakeCanvas(engine);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_FLOAT_EQ(canvas->size().x, c.canvasW);
    EXPECT_FLOAT_EQ(canvas->size().y, c.canvasH);
    // A full-screen element covers the whole screen whatever the aspect.
    auto* full = engine.CreateObject("full", &canvas->transform())->AddComponent<rt::RectTransform>();
    full->Stretch();
    ExpectBox(ScreenBox(*full), {0, 0, float(c.w), float(c.h)}, "full screen");
  }
}

}  // namespace
