/*
 * Turns SDL events into the engine's key, pointer and pause input. Positions go from window pixels
 * to output pixels and then through the viewport to screen pixels, so SetLayout must have run with
 * the current sizes before events are handled. One finger at a time acts as the pointer, and
 * fingerDown_, finger_ and paused_ carry state from event to event.
 */
#include "platform/sdl/window_events.h"

namespace platform {

void WindowEvents::SetLayout(const Viewport& screenInOutput, int windowWidth, int windowHeight, int outputWidth) {
  viewport_ = screenInOutput;
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  // A window 1080 wide with 2160 output pixels gives 2, so mouse x 100 is output x 200. The factor
  // serves both axes.
  outputPerWindowPixel_ = windowWidth > 0 ? float(outputWidth) / windowWidth : 1.f;
}

rt::Vec2 WindowEvents::WindowToScreen(float x, float y) const {
  return viewport_.ToScreen({x * outputPerWindowPixel_, y * outputPerWindowPixel_});
}

rt::Vec2 WindowEvents::FingerToScreen(const SDL_TouchFingerEvent& finger) const {
  return WindowToScreen(finger.x * windowWidth_, finger.y * windowHeight_);  // finger positions are 0..1
}

bool WindowEvents::Handle(const SDL_Event& e) {
  rt::Input& input = engine_.input();
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_ESCAPE) return false;
      // Arrow and function keys have SDL codes far above 127 and are dropped here, as are
      // auto-repeats.
      if (!e.key.repeat && e.key.keysym.sym > 0 && e.key.keysym.sym < 128) input.QueueKeyDown(rt::Key(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      if (e.key.keysym.sym > 0 && e.key.keysym.sym < 128) input.QueueKeyUp(rt::Key(e.key.keysym.sym));
      break;
    // Touch also arrives as synthetic mouse events; those are skipped in favour of the finger.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        input.QueuePointerDown(WindowToScreen(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        input.QueuePointerUp(WindowToScreen(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueuePointerMove(WindowToScreen(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
      // A second finger is ignored until the first one lifts.
      if (!fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        input.QueuePointerDown(FingerToScreen(e.tfinger));
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && finger_ == e.tfinger.fingerId) input.QueuePointerMove(FingerToScreen(e.tfinger));
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && finger_ == e.tfinger.fingerId) {
        input.QueuePointerUp(FingerToScreen(e.tfinger));
        fingerDown_ = false;
      }
      break;
    case SDL_WINDOWEVENT: WindowChanged(e.window.event); break;
    default: break;
  }
  return true;
}

bool WindowEvents::PollAll() {
  SDL_Event e;
  // Handle stands first in the loop's condition, so events queued after a quit are still handled.
  bool keepRunning = true;
  while (SDL_PollEvent(&e)) keepRunning = Handle(e) && keepRunning;
  return keepRunning;
}

void WindowEvents::WindowChanged(Uint8 event) {
  bool pause = event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED;
  bool resume = event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED;
  // Minimising can send both a minimised and a focus-lost event; paused_ lets the engine hear of
  // the first alone.
  if ((pause && !paused_) || (resume && paused_)) {
    paused_ = pause;
    engine_.NotifyPause(paused_);
  }
}

}  // namespace platform
