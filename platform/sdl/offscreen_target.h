// An off-screen canvas: SDL's software renderer drawing into a surface, for screenshots and tests
// on machines with no display.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/draw_list_renderer.h"

namespace platform {

class OffscreenTarget {
 public:
  // A width x height RGBA canvas; throws std::runtime_error when SDL cannot make one.
  OffscreenTarget(int width, int height, std::string fontPath = DefaultFontPath());
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Draws the list over the whole canvas (screen pixels are canvas pixels when sizes match).
  void Draw(const rt::DrawList& list, int screenWidth, int screenHeight);
  // Writes the canvas as a PNG; returns false (and logs why) when the file cannot be written.
  bool SavePng(const std::string& path) const;
  // One pixel, as 0xRRGGBBAA.
  uint32_t PixelAt(int x, int y) const;
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<DrawListRenderer> drawer_;
};

}  // namespace platform
