// The main orthographic camera: looks down -z at `position`, showing 2 x orthographicSize world
// units vertically across the screen height.
#pragma once
#include "runtime/core/math.h"

namespace rt {

class Camera {
 public:
  Vec3 position;
  float orthographicSize = 5;  // half the visible height, world units
  Color backgroundColor = Color::Rgb(0x2B3A55);

  // Pixel size of the screen the camera renders to; kept by the Engine.
  int pixelWidth = 540, pixelHeight = 1170;

  float PixelsPerUnit() const { return pixelHeight / (2.f * orthographicSize); }
  float aspect() const { return float(pixelWidth) / float(pixelHeight); }
  // Screen pixels (origin top-left, y down) to world units.
  Vec3 ScreenToWorldPoint(Vec2 screen) const {
    float ppu = PixelsPerUnit();
    return {position.x + (screen.x - pixelWidth * 0.5f) / ppu, position.y - (screen.y - pixelHeight * 0.5f) / ppu, 0};
  }
  Vec2 WorldToScreenPoint(Vec3 world) const {
    float ppu = PixelsPerUnit();
    return {pixelWidth * 0.5f + (world.x - position.x) * ppu, pixelHeight * 0.5f - (world.y - position.y) * ppu};
  }
};

}  // namespace rt
