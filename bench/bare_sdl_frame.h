// The frame a bare SDL baseline draws: the board's background and one card, then presented.
#pragma once
#include <SDL.h>

namespace bench {

inline void DrawBareFrame(SDL_Renderer* renderer) {
  SDL_SetRenderDrawColor(renderer, 43, 58, 85, 255);
  SDL_RenderClear(renderer);
  SDL_Rect box{100, 300, 340, 500};
  SDL_SetRenderDrawColor(renderer, 243, 227, 195, 255);
  SDL_RenderFillRect(renderer, &box);
  SDL_RenderPresent(renderer);
}

}  // namespace bench
