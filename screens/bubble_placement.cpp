#include "screens/bubble_placement.h"

#include <algorithm>

namespace boltfall {

namespace {

bool Clear(const rt::Rect& bubble, const std::vector<rt::Rect>& avoid) {
  for (const rt::Rect& r : avoid) {
    const float m = kBubbleClearance;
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
  if (minX > maxX || minY > maxY) return std::nullopt;
  // The wanted column first, then the screen's middle one.
  const float columns[] = {std::clamp(wanted.x, minX, maxX), std::clamp(screen.x / 2, minX, maxX)};
  const float startY = std::clamp(wanted.y, minY, maxY);
  auto clearAt = [&](float x, float y) {
    return Clear({x - size.x / 2, y - size.y / 2, size.x, size.y}, avoid);
  };
  for (float x : columns) {
    for (float y = startY; y >= minY; y -= kBubbleStep)
      if (clearAt(x, y)) return rt::Vec2{x, y};
    for (float y = startY + kBubbleStep; y <= maxY; y += kBubbleStep)
      if (clearAt(x, y)) return rt::Vec2{x, y};
  }
  return std::nullopt;
}

}  // namespace boltfall
