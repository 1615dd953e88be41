#include "platform/sdl/window_runner.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/video.h"

namespace platform {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // longer stalls (dragging the window) count as this

struct WindowAndRenderer {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~WindowAndRenderer() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

// Maps window events onto the engine: mouse and the first finger are the primary pointer.
class EventPump {
 public:
  EventPump(rt::Engine& engine, SDL_Window* window) : engine_(engine), window_(window) {}
  void SetViewport(const Viewport& toOutput, float outputPerWindowPixel) {
    viewport_ = toOutput;
    outputPerWindowPixel_ = outputPerWindowPixel;
  }
  // Returns false when the player asked to quit.
  bool Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_ESCAPE) return false;
          if (!e.key.repeat && e.key.keysym.sym < 128) engine_.input().QueueKeyDown(rt::Key(e.key.keysym.sym));
          break;
        case SDL_KEYUP:
          if (e.key.keysym.sym < 128) engine_.input().QueueKeyUp(rt::Key(e.key.keysym.sym));
          break;
        // Touch also arrives as synthetic mouse events; those are skipped in favour of the finger.
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            engine_.input().QueuePointerDown(ToScreen(float(e.button.x), float(e.button.y)));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            engine_.input().QueuePointerUp(ToScreen(float(e.button.x), float(e.button.y)));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID)
            engine_.input().QueuePointerMove(ToScreen(float(e.motion.x), float(e.motion.y)));
          break;
        case SDL_FINGERDOWN:
          if (!fingerDown_) {
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            engine_.input().QueuePointerDown(FingerToScreen(e.tfinger));
          }
          break;
        case SDL_FINGERMOTION:
          if (fingerDown_ && finger_ == e.tfinger.fingerId) engine_.input().QueuePointerMove(FingerToScreen(e.tfinger));
          break;
        case SDL_FINGERUP:
          if (fingerDown_ && finger_ == e.tfinger.fingerId) {
            engine_.input().QueuePointerUp(FingerToScreen(e.tfinger));
            fingerDown_ = false;
          }
          break;
        case SDL_WINDOWEVENT: Window(e.window.event); break;
        default: break;
      }
    }
    return true;
  }

 private:
  rt::Vec2 ToScreen(float windowX, float windowY) const {
    return viewport_.ToScreen({windowX * outputPerWindowPixel_, windowY * outputPerWindowPixel_});
  }
  rt::Vec2 FingerToScreen(const SDL_TouchFingerEvent& f) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return ToScreen(f.x * w, f.y * h);
  }
  void Window(Uint8 event) {
    bool pause = event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED;
    bool resume = event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED;
    if ((pause && !paused_) || (resume && paused_)) {
      paused_ = pause;
      engine_.NotifyPause(paused_);
    }
  }

  rt::Engine& engine_;
  SDL_Window* window_;
  Viewport viewport_;
  float outputPerWindowPixel_ = 1;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;  // the finger that is the primary pointer, while fingerDown_
  bool paused_ = false;
};

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  if (SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
    return gpu;
  spdlog::info("No GPU renderer ({}); drawing in software", SDL_GetError());
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

int RunWindow(rt::Engine& engine, const WindowOptions& options, const FramePainter& paint) {
  try {
    StartVideo(false);
  } catch (const std::exception& e) {
    spdlog::error("{} (no display? try --headless)", e.what());
    return 1;
  }
  WindowAndRenderer w;
  w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window || !(w.renderer = CreateRenderer(w.window))) {
    spdlog::error("Cannot open the game window: {} (no display? try --headless)", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w.renderer, &info);
  spdlog::info("Window {}x{}, renderer {}", options.width, options.height, info.name);

  DrawListRenderer drawer(w.renderer, DefaultFontPath());
  EventPump events(engine, w.window);
  rt::DrawList list;
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
  for (int frame = 0; !options.maxFrames || frame < *options.maxFrames; ++frame) {
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(w.window, &windowW, &windowH);
    SDL_GetRendererOutputSize(w.renderer, &outputW, &outputH);
    Viewport viewport = Viewport::Fit(engine.screenWidth(), engine.screenHeight(), outputW, outputH);
    events.SetViewport(viewport, windowW > 0 ? float(outputW) / windowW : 1.f);
    if (!events.Poll()) break;

    Uint64 now = SDL_GetPerformanceCounter();
    float dt = std::min(float((now - last) / ticksPerSecond), kMaxFrameSeconds);
    last = now;
    engine.Frame(dt);

    list.Clear();
    if (paint) paint(engine, list);
    drawer.Draw(list, viewport);
    SDL_RenderPresent(w.renderer);

    // Without vsync (software), hold to the engine's target rate.
    int target = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
    double spent = (SDL_GetPerformanceCounter() - now) / ticksPerSecond;
    if (!(info.flags & SDL_RENDERER_PRESENTVSYNC) && spent < 1.0 / target)
      SDL_Delay(Uint32((1.0 / target - spent) * 1000));
  }
  int status = options.screenshotPath.empty() || SaveScreenshot(engine, paint, options.screenshotPath) ? 0 : 1;
  engine.NotifyQuit();
  return status;
}

}  // namespace platform
