/*
 * Draws a draw list into a memory surface through a software renderer, then lets callers save or
 * read its pixels. Draw fits the given screen size into the canvas and must run before SavePng or
 * PixelAt have a picture to return.
 */
#include "platform/sdl/offscreen_target.h"

#include <spdlog/spdlog.h>
#include <stb_image_write.h>

#include <stdexcept>

#include "platform/sdl/video.h"

namespace platform {

OffscreenTarget::OffscreenTarget(int width, int height, std::string fontPath) {
  StartVideo(true);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) throw std::runtime_error(std::string("cannot make an off-screen canvas: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    // A constructor that throws gets no destructor call, so the surface is freed by hand.
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
  }
  drawer_ = std::make_unique<DrawListRenderer>(renderer_, std::move(fontPath));
}

OffscreenTarget::~OffscreenTarget() {
  drawer_.reset();  // its textures belong to the renderer
  // The renderer draws into the surface, so it goes first.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void OffscreenTarget::Draw(const rt::DrawList& list, int screenWidth, int screenHeight) {
  drawer_->Draw(list, Viewport::Fit(screenWidth, screenHeight, surface_->w, surface_->h));
  // Presenting flushes SDL's queued drawing into the surface.
  SDL_RenderPresent(renderer_);
}

bool OffscreenTarget::SavePng(const std::string& path) const {
  // RGBA32 is R, G, B, A in memory, the byte order the writer expects.
  if (stbi_write_png(path.c_str(), surface_->w, surface_->h, 4, surface_->pixels, surface_->pitch) == 0) {
    spdlog::error("Cannot write screenshot {}", path);
    return false;
  }
  return true;
}

uint32_t OffscreenTarget::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // Pitch is the row length in bytes: with a pitch of 400, pixel (2, 1) starts at byte 408.
  const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace platform
