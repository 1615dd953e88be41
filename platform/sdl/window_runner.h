// The interactive front end: a resizable portrait window that feeds pointer and keys to the engine,
// runs frames in real time and draws each one.
#pragma once
#include <optional>
#include <string>

#include "platform/sdl/screenshot.h"
#include "runtime/core/engine.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

struct WindowOptions {
  std::string title = "boltfall";
  int width = 540, height = 1170;  // window pixels at start; the screen keeps the engine's size
  std::optional<int> maxFrames;    // close after this many frames; none = until the player quits
  std::string screenshotPath;      // PNG of the last frame when the window closes; empty = none
};

// The game's window and its renderer, opened ahead of RunWindow so that the program can set up
// other things (its data folder's store) while the system makes them.
class GameWindow {
 public:
  // Starts video and opens the window; says why in the log when it cannot.
  explicit GameWindow(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  bool ok() const { return renderer_ != nullptr; }

 private:
  friend int RunWindow(rt::Engine&, GameWindow&, const WindowOptions&, const FramePainter&);
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Runs until the window closes or Escape is pressed, then calls NotifyQuit. Returns the process
// exit status: 0, or 1 when the window could not be opened or the screenshot not written.
int RunWindow(rt::Engine& engine, GameWindow& window, const WindowOptions& options, const FramePainter& paint);
// The same with a window it opens itself.
int RunWindow(rt::Engine& engine, const WindowOptions& options, const FramePainter& paint);

}  // namespace platform
