// World-space text (a label on the board), drawn through the main camera as an axis-aligned
// run centred on its object; size and box are in world units.
#pragma once
#include <string>

#include "runtime/render/draw_list.h"
#include "runtime/render/renderer.h"

namespace rt {

class TextRenderer : public Renderer {
 public:
  std::string text;
  float fontSize = 0.5f;  // world units (cap-to-descender height of a line)
  Vec2 boxSize{4, 1};     // world units; text wraps at its width
  Color color = Color::White();
  TextAlign alignment = TextAlign::Center;
  float outlineWidth = 0;  // world units
  Color outlineColor = Color(0, 0, 0, 1);

  void Draw(RenderContext& context) override;
};

}  // namespace rt
