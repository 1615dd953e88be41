// A UI text label: a UTF-8 string laid out inside its RectTransform's rect by the front end
// (wrapped at the rect's width, centred vertically), with an optional outline.
#pragma once
#include <string>

#include "runtime/render/draw_list.h"
#include "runtime/ui/ui_graphic.h"

namespace rt {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string s, float size = 48) : text(std::move(s)), fontSize(size) { raycastTarget = false; }

  std::string text;
  float fontSize = 48;  // reference pixels
  TextAlign alignment = TextAlign::Center;
  float outlineWidth = 0;  // reference pixels; 0 = none
  Color outlineColor = Color(0, 0, 0, 1);

  void DrawUi(UiDrawContext& context) override;
};

}  // namespace rt
