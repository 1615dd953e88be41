// Text runs rendered with SDL_ttf into textures, cached by everything that changes their pixels.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "runtime/render/draw_list.h"

namespace platform {

// DejaVu Sans Bold from Debian's fonts-dejavu-core; BOLTFALL_FONT overrides it.
std::string DefaultFontPath();

class TextCache {
 public:
  // Opens TTF on first use. A font file that cannot be used (unreadable, not a font, a FIFO)
  // gives way to the default font with one warning; with neither, text is skipped.
  TextCache(SDL_Renderer* renderer, std::string fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Run {
    SDL_Texture* texture = nullptr;  // owned by the cache; null when the text is empty or unrenderable
    int width = 0, height = 0;       // output pixels
  };
  // The texture of a text command drawn at `scale` output pixels per screen pixel.
  Run Get(const rt::DrawCommand& text, float scale);
  // Drops runs not used since the previous call; call once per frame.
  void EndFrame();
  size_t size() const { return runs_.size(); }

 private:
  using FontKey = std::pair<int, int>;  // pixel size, outline width
  TTF_Font* Font(int pixelSize, int outline);
  // A font of the chosen file, or else of the default one (warned once).
  TTF_Font* OpenFont(int pixelSize);
  TTF_Font* TryOpen(int pixelSize);
  bool LoadFontBytes(const std::string& path);
  SDL_Surface* Render(const rt::DrawCommand& text, int pixelSize, int outline, int wrapWidth);

  using RunKey = std::tuple<std::string, int, int, uint32_t, uint32_t, int, int>;
  struct Entry {
    Run run;
    bool used = true;
  };
  SDL_Renderer* renderer_;
  std::string fontPath_;
  bool ttfReady_ = false, fontFailed_ = false, triedFallback_ = false;
  std::string fontBytes_;  // the font file, read once; every size opens from it
  std::string reason_;     // why the last font could not be used
  std::map<FontKey, TTF_Font*> fonts_;
  std::map<RunKey, Entry> runs_;
};

}  // namespace platform
