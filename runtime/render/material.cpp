/*
 * Gives a material its integer property access, its copying and its pattern baking. Apply
 * multiplies the pattern into a copy of the sprite's pixels on the CPU and keeps the result in
 * baked_, so later calls with the same sprite and settings return the same baked sprite. The tint,
 * texture scroll and stencil fields take no part in baking.
 */
#include "runtime/render/material.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/core/log.h"

namespace rt {

void Material::SetInt(std::string_view property, int value) {
  if (property == "_StencilComp") {
    // Checked before the cast, so a rejected value leaves stencilComp as it was.
    if (value < 0 || value > 8) throw std::out_of_range("Material '" + name + "': _StencilComp " + std::to_string(value) + " outside 0..8");
    stencilComp = StencilCompare(value);
  } else if (property == "_Stencil") {
    stencilRef = value;
  } else {
    throw std::invalid_argument("Material '" + name + "': no integer property '" + std::string(property) + "'");
  }
}

int Material::GetInt(std::string_view property) const {
  if (property == "_StencilComp") return int(stencilComp);
  if (property == "_Stencil") return stencilRef;
  throw std::invalid_argument("Material '" + name + "': no integer property '" + std::string(property) + "'");
}

// Name and tint go through the constructor and the rest is copied by hand, so a new field must be
// added here too. The pattern texture itself stays shared.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(name, tint);
  copy->pattern = pattern;
  copy->patternScale = patternScale;
  copy->patternColor = patternColor;
  copy->mainTextureOffset = mainTextureOffset;
  copy->mainTextureScale = mainTextureScale;
  copy->stencilRef = stencilRef;
  copy->stencilComp = stencilComp;
  copy->stencilWrite = stencilWrite;
  return copy;
}

SpritePtr Material::Apply(const SpritePtr& sprite) const {
  if (!pattern || !sprite || pattern->width <= 0 || pattern->height <= 0) return sprite;
  auto it = baked_.find(sprite.get());
  if (it != baked_.end()) {
    const Baked& b = it->second;
    // The key is a raw address that a new sprite may reuse after the old one dies; the expired
    // check keeps it from getting the dead sprite's picture.
    if (!b.source.expired() && b.pattern == pattern.get() && b.scale == patternScale && b.color == patternColor)
      return b.result;
  }
  // Drop entries whose sprite is gone before adding one.
  std::erase_if(baked_, [](const auto& kv) { return kv.second.source.expired(); });

  const Texture& src = *sprite->texture;
  // A window's renderer lets go of a shown-only texture's pixels: such a sprite or pattern is
  // drawn as it is, not baked from pixels that are gone.
  if (!src.hasPixels() || !pattern->hasPixels()) {
    LogWarning("Material '" + name + "': no pixels to bake its pattern over '" + sprite->name + "' (a shown-only picture)");
    return sprite;
  }
  int w = int(sprite->rect.w), h = int(sprite->rect.h);
  auto tex = std::make_shared<Texture>(w, h);
  tex->shownOnly = true;  // a baked copy is only drawn
  float step = patternScale > 0 ? 1.f / patternScale : 1.f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A rect reaching past the texture repeats the edge pixels.
      int sx = std::clamp(int(sprite->rect.x) + x, 0, src.width - 1);
      int sy = std::clamp(int(sprite->rect.y) + y, 0, src.height - 1);
      const uint8_t* s = &src.rgba[(size_t(sy) * src.width + sx) * 4];
      // With patternScale 2, step is 0.5, so x = 5 reads pattern column 2 and each pattern pixel
      // covers two sprite pixels.
      int px = int(std::floor(x * step)) % pattern->width, py = int(std::floor(y * step)) % pattern->height;
      const uint8_t* p = &pattern->rgba[(size_t(py) * pattern->width + px) * 4];
      float strength = patternColor.a * p[3] / 255.f;
      float mul[3] = {patternColor.r * p[0] / 255.f, patternColor.g * p[1] / 255.f, patternColor.b * p[2] / 255.f};
      uint8_t* out = &tex->rgba[(size_t(y) * w + x) * 4];
      // Blends from unchanged to fully multiplied: s = 200, strength 0.5 and mul 0.5 give 200 *
      // 0.75 = 150.
      for (int k = 0; k < 3; ++k) out[k] = uint8_t(std::lround(s[k] * (1 - strength + strength * mul[k])));
      out[3] = s[3];
    }
  auto result = std::make_shared<Sprite>(*sprite);
  result->texture = tex;
  result->rect = {0, 0, float(w), float(h)};
  result->name = sprite->name + "+" + name;
  // Replaces the entry baked with older settings, if there was one.
  baked_[sprite.get()] = {sprite, pattern.get(), patternScale, patternColor, result};
  return result;
}

}  // namespace rt
