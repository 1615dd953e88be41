/*
 * Searches the screen in small steps for a spot where a bubble covers none of the given
 * rectangles, then moves the bubble there. Rectangles are gathered in screen pixels, from UI
 * elements or from drawn world objects, and the spot found is turned back into the parent's units
 * at the end.
 */
#include "screens/bubble_placement.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/engine.h"
#include "screens/board_frame.h"

namespace boltfall {

namespace {

bool Clear(const rt::Rect& bubble, const std::vector<rt::Rect>& avoid) {
  for (const rt::Rect& r : avoid) {
    const float m = kBubbleClearance;
    // Overlap is tested with the clearance added, and a gap of exactly 6 passes: beside a
    // rectangle ending at x 100, a bubble starting at 106 is clear and one at 105 is not.
    if (bubble.x < r.x + r.w + m && r.x < bubble.x + bubble.w + m && bubble.y < r.y + r.h + m &&
        r.y < bubble.y + bubble.h + m)
      return false;
  }
  return true;
}

}  // namespace

std::optional<rt::Vec2> ClearBubbleCentre(rt::Vec2 size, rt::Vec2 wanted, const std::vector<rt::Rect>& avoid,
                                          rt::Vec2 screen) {
  const float m = kBubbleClearance;
  const float minX = size.x / 2 + m, maxX = screen.x - size.x / 2 - m;
  const float minY = size.y / 2 + m, maxY = screen.y - size.y / 2 - m;
  // The bubble does not fit on the screen with its clearance. The clamps below also need each
  // lower limit to be no greater than its upper one.
  if (minX > maxX || minY > maxY) return std::nullopt;
  // The wanted column first, then the screen's middle one.
  const float columns[] = {std::clamp(wanted.x, minX, maxX), std::clamp(screen.x / 2, minX, maxX)};
  const float startY = std::clamp(wanted.y, minY, maxY);
  auto clearAt = [&](float x, float y) {
    return Clear({x - size.x / 2, y - size.y / 2, size.x, size.y}, avoid);
  };
  for (float x : columns) {
    // The whole way up is tried before any step down, so a far spot above wins over a near one
    // below.
    for (float y = startY; y >= minY; y -= kBubbleStep)
      if (clearAt(x, y)) return rt::Vec2{x, y};
    for (float y = startY + kBubbleStep; y <= maxY; y += kBubbleStep)
      if (clearAt(x, y)) return rt::Vec2{x, y};
  }
  return std::nullopt;
}

rt::Rect ScreenRectOf(const rt::RectTransform& rect, float extraDown) {
  const rt::Rect r = rect.rect();
  // The element's own y points up, so stretching down lowers the start and adds the same amount to
  // the height.
  return rt::TransformedBounds(rect.LocalToScreen(), {r.x, r.y - extraDown, r.w, r.h + extraDown});
}

std::optional<rt::Rect> ScreenRectOfDrawn(const rt::Camera& camera, const rt::GameObject& go) {
  const std::optional<rt::Rect> world = DrawnBounds(go);
  if (!world) return std::nullopt;
  const rt::Vec2 a = camera.WorldToScreenPoint({world->x, world->y, 0});
  const rt::Vec2 b = camera.WorldToScreenPoint({world->x + world->w, world->y + world->h, 0});
  // The flip of y swaps the corners' order, hence the minimum and the absolute size.
  return rt::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void PlaceBubble(rt::RectTransform& bubble, rt::Vec2 home, const std::vector<rt::Rect>& avoid) {
  // Measured from home each time, so repeated calls do not add up their shifts.
  bubble.anchoredPosition = home;
  const rt::Transform* parentNode = bubble.transform().parent();
  auto* parent = parentNode ? parentNode->gameObject().GetComponent<rt::RectTransform>() : nullptr;
  if (!parent) return;
  const rt::Rect shown = ScreenRectOf(bubble);
  const rt::Vec2 screen{float(bubble.engine().screenWidth()), float(bubble.engine().screenHeight())};
  const std::optional<rt::Vec2> centre = ClearBubbleCentre({shown.w, shown.h}, shown.Center(), avoid, screen);
  if (!centre) return;
  const rt::Affine2 toParent = parent->LocalToScreen().Inverse();
  // Subtracting two converted points cancels the parent's offset and leaves only the move in its
  // units.
  bubble.anchoredPosition = home + (toParent.Apply(*centre) - toParent.Apply(shown.Center()));
}

}  // namespace boltfall
