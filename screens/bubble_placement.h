// Where a caption bubble goes so that it hides nothing it talks about: the spot nearest the one
// wanted, first going up from it, then down, whose rectangle stays on the screen and clear of
// every rectangle to avoid. Screen pixels, origin top-left, y down.
#pragma once
#include <optional>
#include <vector>

#include "runtime/core/camera.h"
#include "runtime/core/game_object.h"
#include "runtime/core/math.h"
#include "runtime/ui/ui_rect_transform.h"

namespace boltfall {

// Pixels between the bubble and what it keeps clear of (and the screen's edges).
constexpr float kBubbleClearance = 6.f;
// Pixels between two tried spots.
constexpr float kBubbleStep = 4.f;

// The centre for a bubble of `size`, wanted at `wanted`; nothing when no spot of the screen's
// column around it is clear.
std::optional<rt::Vec2> ClearBubbleCentre(rt::Vec2 size, rt::Vec2 wanted, const std::vector<rt::Rect>& avoid,
                                          rt::Vec2 screen);

// Screen rectangle of a UI element's rect, stretched down by `extraDown` of its own units.
rt::Rect ScreenRectOf(const rt::RectTransform& rect, float extraDown = 0);
// Screen rectangle of everything drawn under a world object, if anything is.
std::optional<rt::Rect> ScreenRectOfDrawn(const rt::Camera& camera, const rt::GameObject& go);

// Adds to avoid the screen rectangles of the drawn pieces of a list (of Refs to components).
template <class List>
void AddDrawnRects(const rt::Camera& camera, const List& pieces, std::vector<rt::Rect>& avoid) {
  for (const auto& piece : pieces)
    if (piece)
      if (std::optional<rt::Rect> r = ScreenRectOfDrawn(camera, piece->gameObject())) avoid.push_back(*r);
}

// Puts a bubble back at home (its anchored position in its parent's rect) and from there moves it
// to the clear spot nearest (ClearBubbleCentre); it stays home when there is none.
void PlaceBubble(rt::RectTransform& bubble, rt::Vec2 home, const std::vector<rt::Rect>& avoid);

}  // namespace boltfall
