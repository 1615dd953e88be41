/*
 * Builds colour and alpha tweens by handing TweenManager a getter and a setter for one component
 * field. Renderers and graphics share two templates that take the field as a member pointer, while
 * canvas groups get their own version. SetTarget ties each tween to its component.
 */
#include "runtime/anim/render_tweens.h"

#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/render/sprite_renderer.h"
#include "runtime/ui/ui_canvas_group.h"
#include "runtime/ui/ui_graphic.h"

namespace rt {

namespace {

// A colour field of a component, written only while the component lives.
template <class T>
Tween TweenColorField(T& owner, Color T::*field, Color to, float seconds) {
  // The lambdas outlive this call, so they capture a Ref by value and test it on each use instead
  // of holding the bare reference.
  Ref<T> ref(&owner);
  return owner.engine()
      .template system<rt::TweenManager>()
      .To([ref, field] { return ref ? (*ref).*field : Color(); },
          [ref, field](Color c) {
            if (ref) (*ref).*field = c;
          },
          to, seconds)
      .SetTarget(owner);
}

// Reads and writes just the alpha, so changes made to red, green and blue during the fade are
// kept. A whole-colour tween would overwrite them on each step.
template <class T>
Tween TweenAlphaField(T& owner, Color T::*field, float alpha, float seconds) {
  Ref<T> ref(&owner);
  return owner.engine()
      .template system<rt::TweenManager>()
      .To([ref, field] { return ref ? ((*ref).*field).a : 0.f; },
          [ref, field](float a) {
            if (ref) ((*ref).*field).a = a;
          },
          alpha, seconds)
      .SetTarget(owner);
}

}  // namespace

Tween TweenColor(SpriteRenderer& r, Color to, float seconds) { return TweenColorField(r, &SpriteRenderer::color, to, seconds); }
Tween TweenColor(Graphic& g, Color to, float seconds) { return TweenColorField(g, &Graphic::color, to, seconds); }
Tween TweenAlpha(SpriteRenderer& r, float alpha, float seconds) {
  return TweenAlphaField(r, &SpriteRenderer::color, alpha, seconds);
}
Tween TweenAlpha(Graphic& g, float alpha, float seconds) { return TweenAlphaField(g, &Graphic::color, alpha, seconds); }

// The group's alpha is a plain float and not part of a Color, so the field templates above don't
// fit.
Tween TweenAlpha(CanvasGroup& group, float alpha, float seconds) {
  Ref<CanvasGroup> ref(&group);
  return group.engine()
      .template system<rt::TweenManager>()
      .To([ref] { return ref ? ref->alpha : 0.f; },
          [ref](float a) {
            if (ref) ref->alpha = a;
          },
          alpha, seconds)
      .SetTarget(group);
}

}  // namespace rt
