// Window events onto the engine: mouse and the first finger down are the primary pointer (in
// screen pixels through the letterbox), printable keys and Escape are keys, focus loss and
// minimising pause the game.
#pragma once
#include <SDL.h>

#include "platform/sdl/draw_list_renderer.h"
#include "runtime/core/engine.h"

namespace platform {

class WindowEvents {
 public:
  explicit WindowEvents(rt::Engine& engine) : engine_(engine) {}
  // The window's size in window pixels and where the screen lands in its output pixels (which
  // differ from window pixels on high-density displays).
  void SetLayout(const Viewport& screenInOutput, int windowWidth, int windowHeight, int outputWidth);
  // Feeds one event to the engine; false when it asks to quit (window closed or Escape).
  bool Handle(const SDL_Event& event);
  // Handles every queued event; false when one asked to quit.
  bool PollAll();

 private:
  rt::Vec2 WindowToScreen(float x, float y) const;
  rt::Vec2 FingerToScreen(const SDL_TouchFingerEvent& finger) const;
  void WindowChanged(Uint8 event);

  rt::Engine& engine_;
  Viewport viewport_;
  int windowWidth_ = 0, windowHeight_ = 0;
  float outputPerWindowPixel_ = 1;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;  // the finger that is the primary pointer, while fingerDown_
  bool paused_ = false;
};

}  // namespace platform
