// Colour and alpha tweens of renderers, UI graphics and canvas groups, over the tween library's
// generic To. Each tween is tied to its component: destroying it stops the tween quietly.
#pragma once
#include "runtime/anim/tween.h"
#include "runtime/core/math.h"

namespace rt {

class SpriteRenderer;
class Graphic;
class CanvasGroup;

// Colour (alpha included) to `to` over seconds of game time.
Tween TweenColor(SpriteRenderer& renderer, Color to, float seconds);
Tween TweenColor(Graphic& graphic, Color to, float seconds);
// Alpha alone to `alpha` (0..1).
Tween TweenAlpha(SpriteRenderer& renderer, float alpha, float seconds);
Tween TweenAlpha(Graphic& graphic, float alpha, float seconds);
Tween TweenAlpha(CanvasGroup& group, float alpha, float seconds);

}  // namespace rt
