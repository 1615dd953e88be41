/*
 * Opens the game window and runs the frame loop: read the sizes, handle events, step the engine,
 * paint a draw list and present it. RunWindow borrows the window and renderer from GameWindow,
 * which must outlive the call. A quit event or signal ends the loop before the next engine step.
 * After the loop come the optional screenshot and then NotifyQuit; neither happens when the window
 * failed to open.
 */
#include "platform/sdl/window_runner.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/sdl/quit_signals.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/window_events.h"
#include "platform/sdl/video.h"

namespace platform {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // longer stalls (dragging the window) count as this

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  if (SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
    return gpu;
  spdlog::info("No GPU renderer ({}); drawing in software", SDL_GetError());
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

GameWindow::GameWindow(const WindowOptions& options) {
  try {
    StartVideo(false);
  } catch (const std::exception& e) {
    spdlog::error("{} (no display? try --headless)", e.what());
    // renderer_ stays null, which is how ok() tells the failure.
    return;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_ || !(renderer_ = CreateRenderer(window_)))
    spdlog::error("Cannot open the game window: {} (no display? try --headless)", SDL_GetError());
}

GameWindow::~GameWindow() {
  // The renderer draws into the window, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

int RunWindow(rt::Engine& engine, const WindowOptions& options, const FramePainter& paint) {
  GameWindow window(options);
  return RunWindow(engine, window, options, paint);
}

int RunWindow(rt::Engine& engine, GameWindow& opened, const WindowOptions& options, const FramePainter& paint) {
  if (!opened.ok()) return 1;
  SDL_Window* const window = opened.window_;
  SDL_Renderer* const renderer = opened.renderer_;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  spdlog::info("Window {}x{}, renderer {}", options.width, options.height, info.name);

  // A screenshot at the end draws everything again, so it needs every texture's pixels.
  DrawListRenderer drawer(renderer, DefaultFontPath(), options.screenshotPath.empty());
  WindowEvents events(engine);
  rt::DrawList list;
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
  // A maxFrames of 0 runs no frame at all.
  for (int frame = 0; !options.maxFrames || frame < *options.maxFrames; ++frame) {
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    // The sizes are read again each frame because the window can be resized, and the layout is set
    // before PollAll converts any position with it.
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    Viewport viewport = Viewport::Fit(engine.screenWidth(), engine.screenHeight(), outputW, outputH);
    events.SetLayout(viewport, windowW, windowH, outputW);
    if (!events.PollAll() || QuitSignalled()) break;

    Uint64 now = SDL_GetPerformanceCounter();
    // A stall of 0.35 s moves the game on by 0.1 s.
    float dt = std::min(float((now - last) / ticksPerSecond), kMaxFrameSeconds);
    last = now;
    engine.Frame(dt);

    list.Clear();
    if (paint) paint(engine, list);
    drawer.Draw(list, viewport);
    SDL_RenderPresent(renderer);

    // Without vsync (software), hold to the engine's target rate.
    int target = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
    // Measured from the frame's start: at 60 frames a second with 5 ms spent, 11.67 ms are left
    // and the delay is cut to 11 ms.
    double spent = (SDL_GetPerformanceCounter() - now) / ticksPerSecond;
    if (!(info.flags & SDL_RENDERER_PRESENTVSYNC) && spent < 1.0 / target)
      SDL_Delay(Uint32((1.0 / target - spent) * 1000));
  }
  // Taken before NotifyQuit, while the scene is still as the loop left it.
  int status = options.screenshotPath.empty() || SaveScreenshot(engine, paint, options.screenshotPath) ? 0 : 1;
  engine.NotifyQuit();
  return status;
}

}  // namespace platform
