// Draws an rt::DrawList with one SDL_Renderer (a window's or an off-screen surface's): meshes with
// SDL_RenderGeometry, text through the text cache, clip rectangles, letterboxing.
#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/text_cache.h"
#include "runtime/render/draw_list.h"

namespace platform {

// Where the engine's screen lands in the output: output = screen * scale + offset.
struct Viewport {
  float x = 0, y = 0, scale = 1;
  // The largest centred fit of a screen of screenW x screenH into outputW x outputH pixels.
  static Viewport Fit(int screenW, int screenH, int outputW, int outputH);
  // Output pixels back to screen pixels (for pointer events).
  rt::Vec2 ToScreen(rt::Vec2 output) const { return {(output.x - x) / scale, (output.y - y) / scale}; }
};

class DrawListRenderer {
 public:
  // dropShownPixels: textures marked shownOnly lose their CPU pixels once uploaded (the window,
  // when no screenshot is wanted; a screenshot uploads everything again into a fresh target).
  DrawListRenderer(SDL_Renderer* renderer, std::string fontPath, bool dropShownPixels = false);
  ~DrawListRenderer();
  DrawListRenderer(const DrawListRenderer&) = delete;
  DrawListRenderer& operator=(const DrawListRenderer&) = delete;

  // Clears the output (bars outside the viewport in letterboxColor, the viewport in the list's
  // clear colour) and draws the list. Does not present.
  void Draw(const rt::DrawList& list, const Viewport& viewport);

  static constexpr rt::Color kLetterboxColor{0.06f, 0.06f, 0.08f, 1};
  size_t cachedTextures() const { return textures_.size(); }

 private:
  SDL_Texture* Upload(const std::shared_ptr<const rt::Texture>& texture);
  void DrawMesh(const rt::DrawList& list, const rt::DrawCommand& command);
  // Submits triangles [first, first + count) of indices_, keeping turned quads from being copied.
  void DrawTriangles(SDL_Texture* texture, uint32_t first, uint32_t count);
  void DrawText(const rt::DrawCommand& command, const Viewport& viewport);
  void SweepTextures();

  struct CachedTexture {
    std::weak_ptr<const rt::Texture> source;
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    int width = 0, height = 0;
  };
  SDL_Renderer* renderer_;
  bool dropShownPixels_;
  TextCache text_;
  std::map<uint32_t, CachedTexture> textures_;  // by rt::Texture::id
  std::vector<SDL_Vertex> vertices_;            // the list's vertices in output pixels
  std::vector<int> indices_;
  bool warnedBadCommand_ = false;
  bool software_ = false;  // the renderer draws into a surface on the CPU
};

}  // namespace platform
