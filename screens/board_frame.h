// Fits the camera so the board and everything on it (plates, keys, the trapped character) lies in
// the screen's free area: below the shown parts of the top bar and above those of the bottom bar.
// The fit reads the real bounds of what is drawn, so boards of any size and any bar layout fit.
#pragma once
#include <optional>
#include <vector>

#include "runtime/core/camera.h"
#include "runtime/core/game_object.h"
#include "runtime/core/math.h"

namespace boltfall {

// Screen pixels kept clear between the puzzle and the bars, and from the screen's sides.
constexpr float kBoardFrameMargin = 12.f;

// The screen band (pixels, origin top-left, y down) between the bottom edge of `top` and the top
// edge of `bottom`, each bar counted with its own rectangle and every shown graphic under it; a
// side whose bars are all hidden leaves the screen's edge.
struct FreeBand {
  float top = 0, bottom = 0;
};
FreeBand FreeBandBetween(const std::vector<const rt::GameObject*>& top, const std::vector<const rt::GameObject*>& bottom,
                         float screenHeight);

// World rectangle covering every shown sprite under root; nothing when none is shown.
std::optional<rt::Rect> DrawnBounds(const rt::GameObject& root);

// Leaves the camera as it is when bounds already show inside the band and the screen's width with
// the margin all round; otherwise moves and sizes it so they sit centred there, zooming out as far
// as needed but never in past the camera's current size.
void FitCamera(rt::Camera& camera, const rt::Rect& bounds, FreeBand band, float margin = kBoardFrameMargin);

}  // namespace boltfall
