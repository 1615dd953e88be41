/*
 * Holds the answers of LayoutMemo against the direct functions ElementRect and ElementToScreen,
 * which work on the same objects. LayoutTree supplies a deep hierarchy with awkward fractions, and
 * the ExpectSame overloads compare results bit by bit, so a memo that did the same sums in another
 * order would be noticed. A memo keeps what it has worked out, so each test makes a new one
 * whenever the question has to be answered afresh.
 */
#include "runtime/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "tests/runtime/ui/ui_test_scene.h"

namespace {

// Stricter than ==: 0 and -0 differ here, and a NaN matches only a NaN with the same bits.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void ExpectSame(const rt::Rect& got, const rt::Rect& want, const std::string& name) {
  EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.w, want.w) && SameBits(got.h, want.h))
      << name << ": memo " << got.x << "," << got.y << " " << got.w << "x" << got.h << ", direct " << want.x << ","
      << want.y << " " << want.w << "x" << want.h;
}

void ExpectSame(const rt::Affine2& got, const rt::Affine2& want, const std::string& name) {
  // The origin yields the translation and the two unit points bring in each axis. The last point
  // mixes both axes with fractions, where a difference in rounding can show.
  const rt::Vec2 probes[] = {{0, 0}, {1, 0}, {0, 1}, {37.5f, -12.25f}};
  for (rt::Vec2 p : probes) {
    const rt::Vec2 a = got.Apply(p), b = want.Apply(p);
    EXPECT_TRUE(SameBits(a.x, b.x) && SameBits(a.y, b.y))
        << name << " at (" << p.x << "," << p.y << "): memo " << a.x << "," << a.y << ", direct " << b.x << "," << b.y;
  }
}

// A bar with nested, scaled and rotated elements, an element without a RectTransform and a
// nested canvas: every kind of step the layout takes.
struct LayoutTree {
  rt::Engine engine{1080, 2340};
  // Parents come before their children, and the tests depend on it: reversing the list gives
  // children first, and index 4 is the icon.
  std::vector<rt::GameObject*> all;
  // The button's rect; the icon and the inner canvas are its children, so changing it affects
  // both.
  rt::RectTransform* panel = nullptr;

  LayoutTree() {
    rt::Canvas* canvas = uitest::MakeCanvas(engine);
    all.push_back(&canvas->gameObject());
    rt::GameObject* bar = engine.CreateObject("bar", &canvas->transform());
    auto* barRect = bar->AddComponent<rt::RectTransform>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    barRect->pivot = {0.5f, 1};
    // The anchors span the parent's width, so -30 is taken off it (1080 - 30 = 1050), while 220 is
    // the full height because both anchors sit at the top.
    barRect->sizeDelta = {-30, 220};
    all.push_back(bar);
    rt::GameObject* holder = engine.CreateObject("holder", &bar->transform());  // no RectTransform
    holder->transform().SetLocalScale({0.75f, 0.75f, 1});
    all.push_back(holder);
    rt::GameObject* button = engine.CreateObject("button", &holder->transform());
    panel = button->AddComponent<rt::RectTransform>();
    panel->Place({0.25f, 0.5f}, {13.3f, -7.1f}, {170.4f, 90.2f}, {0.3f, 0.6f});
    button->transform().SetLocalRotation(11.5f);
    all.push_back(button);
    rt::Image* icon = uitest::MakeImage(engine, &button->transform(), "icon", {40.7f, 20.1f}, {33.3f, 44.4f});
    all.push_back(&icon->gameObject());
    rt::GameObject* inner = engine.CreateObject("inner canvas", &button->transform());
    inner->AddComponent<rt::RectTransform>()->Stretch(3.5f);
    inner->AddComponent<rt::Canvas>();
    all.push_back(inner);
    rt::Image* deep = uitest::MakeImage(engine, &inner->transform(), "deep", {5.5f, 9.25f}, {20, 10});
    deep->transform().SetLocalPosition({1.25f, -2.5f, 0});
    all.push_back(&deep->gameObject());
  }
};

TEST(LayoutMemo, AnswersBitForBitAsTheDirectLayout) {
  LayoutTree tree;
  // Asked children first and parents first: the memo's order of filling changes nothing.
  for (bool childrenFirst : {true, false}) {
    // A new memo for each order, because one already filled would only repeat its kept answers and
    // the second order would test nothing.
    rt::LayoutMemo memo;
    // A copy, so that reversing it leaves the tree's own order as it was.
    std::vector<rt::GameObject*> order = tree.all;
    if (childrenFirst) std::reverse(order.begin(), order.end());
    for (rt::GameObject* go : order) {
      ExpectSame(memo.ElementRect(*go), rt::ElementRect(*go), go->name);
      ExpectSame(memo.ElementToScreen(*go), rt::ElementToScreen(*go), go->name);
      // Asked again: the kept answer.
      ExpectSame(memo.ElementToScreen(*go), rt::ElementToScreen(*go), go->name + " again");
    }
  }
}

TEST(LayoutMemo, AFreshMemoSeesAChangedParent) {
  LayoutTree tree;
  rt::GameObject& icon = *tree.all[4];
  rt::LayoutMemo before;
  // Kept as a value, so the old position can still be compared after the button has changed.
  const rt::Affine2 was = before.ElementToScreen(icon);
  tree.panel->sizeDelta = {300, 120};  // the icon's anchor point moves with the button's rect
  tree.panel->gameObject().transform().SetLocalRotation(0);
  rt::LayoutMemo after;
  ExpectSame(after.ElementToScreen(icon), rt::ElementToScreen(icon), "after the change");
  ExpectSame(after.ElementRect(icon), rt::ElementRect(icon), "after the change");
  // Proves that the change really moved the icon; otherwise the two comparisons above would say
  // nothing about an outdated answer.
  EXPECT_NE(after.ElementToScreen(icon).Apply({0, 0}).x, was.Apply({0, 0}).x);
}

}  // namespace
