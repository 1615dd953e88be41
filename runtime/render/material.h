// A material: how a renderer colours its sprite. A tint, an optional pattern baked into the
// sprite inside its alpha, a scroll/tiling of the main texture, and the stencil state that the
// cut-out effect uses (a mask writes its reference value; an image compares against it).
// Materials are shared by SpritePtr-like handles; Clone() before changing a shared one.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/math.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/sprite.h"

namespace rt {

// Stencil comparison values as the shader property "_StencilComp" takes them.
enum class StencilCompare : int {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};

class Material {
 public:
  explicit Material(std::string name = "Default", Color tint = Color::White()) : name(std::move(name)), tint(tint) {}

  std::string name;
  Color tint;  // multiplies the renderer's own colour
  // Optional pattern multiplied into the sprite's pixels (inside its alpha), tiled from the
  // sprite's top-left corner, one pattern pixel per sprite pixel times patternScale.
  std::shared_ptr<const Texture> pattern;
  float patternScale = 1;
  Color patternColor = Color::White();  // multiplies the pattern; its alpha is the pattern's strength
  // Tiling and scroll of the main texture, in texture repeats (the texture wraps).
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  // Stencil: a mask (stencilWrite) marks its shape with stencilRef; other images draw where
  // stencilRef compares true against the mark (no mark reads as 0).
  int stencilRef = 0;
  StencilCompare stencilComp = StencilCompare::Always;
  bool stencilWrite = false;

  // Integer shader-style properties: "_StencilComp", "_Stencil" (reference). Unknown names throw.
  void SetInt(std::string_view property, int value);
  int GetInt(std::string_view property) const;

  // An independent copy (the baked-pattern cache is not shared).
  std::shared_ptr<Material> Clone() const;

  // The sprite as this material shows it: with the pattern baked in (cached per sprite), or the
  // sprite itself when there is no pattern.
  SpritePtr Apply(const SpritePtr& sprite) const;

 private:
  struct Baked {
    std::weak_ptr<const Sprite> source;
    const Texture* pattern;
    float scale;
    Color color;
    SpritePtr result;
  };
  mutable std::map<const Sprite*, Baked> baked_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace rt
