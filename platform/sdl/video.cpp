#include "platform/sdl/video.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

namespace platform {

void StartVideo(bool offscreen) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Default priority: an SDL_VIDEODRIVER set by the user still wins.
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
}

bool ShowErrorBox(const char* title, const std::string& message) {
  // With video started the box comes from the window system itself rather than a helper program.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    spdlog::warn("No message box: {}", SDL_GetError());
    return false;
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message.c_str(), nullptr) == 0) return true;
  spdlog::warn("No message box: {}", SDL_GetError());
  return false;
}

}  // namespace platform
