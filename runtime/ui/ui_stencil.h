// The stencil cut-out of UI images, done in geometry because the front end draws plain
// triangles: an image whose material compares against a mask's reference is split around the
// mask's rectangle, and the mask's own shape is drawn from its sprite's alpha (inverted for
// "not equal"). One mask per reference value is honoured: the first drawn on the canvas.
#pragma once
#include <memory>

#include "runtime/render/material.h"
#include "runtime/ui/ui_graphic.h"

namespace rt {

// True when the material's comparison can pass nowhere (Never; Equal to a mark nobody made).
bool StencilHidesAll(const Material& material, const std::vector<UiDrawContext::StencilMark>& marks);

// Draws rect r (uv from uvBottomLeft to uvTopRight) as the stencil allows and returns true, or
// returns false when the comparison does not depend on a mark (then the caller draws normally).
bool DrawStencilled(UiDrawContext& ctx, const Material& material, const std::shared_ptr<const Texture>& texture, Rect r,
                    Vec2 uvBottomLeft, Vec2 uvTopRight, Color color);

// The texture with every pixel white and its alpha inverted (cached while the source lives); null,
// with a warning, when the source has no pixels (a shown-only texture a renderer let go of).
std::shared_ptr<const Texture> InvertedAlpha(const std::shared_ptr<const Texture>& source);

}  // namespace rt
