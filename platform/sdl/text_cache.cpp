/*
 * Renders text commands into SDL textures and keeps each one while it goes on being drawn. Get
 * builds a key from what affects the pixels; on a miss it gets fonts through Font and OpenFont,
 * renders a surface and uploads it. Get also marks the run as used and EndFrame destroys unmarked
 * runs, so EndFrame belongs after the frame's last Get. Open fonts share fontBytes_, which must
 * not change while one is open. Once a font fails to open, no new text is rendered.
 */
#include "platform/sdl/text_cache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/io/json_read.h"
#include "runtime/io/regular_file.h"

namespace platform {

namespace {

constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxFontPixels = 512;  // pixels; bigger text is drawn at this size
constexpr size_t kMaxFontBytes = 64 << 20;  // no real font file comes near this

SDL_Color ToSdl(rt::Color c) {
  // Clamping comes first, since values outside 0..1 would not fit in Uint8; 0.5 becomes 127.5 and
  // rounds to 128.
  auto channel = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

uint32_t Pack(SDL_Color c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

int WrapAlign(rt::TextAlign align) {
  switch (align) {
    case rt::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case rt::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
  }
}

}  // namespace

std::string DefaultFontPath() {
  const char* custom = std::getenv("BOLTFALL_FONT");
  return custom && *custom ? custom : kDejaVuBold;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {}

TextCache::~TextCache() {
  // The textures belong to the renderer, so the cache must be destroyed before it.
  for (auto& [key, entry] : runs_)
    if (entry.run.texture) SDL_DestroyTexture(entry.run.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  // SDL_ttf may stop only once its fonts are closed.
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, int outline) {
  if (fontFailed_) return nullptr;
  if (!ttfReady_) {
    if (TTF_Init() != 0) {
      spdlog::error("Text disabled: SDL_ttf did not start: {}", TTF_GetError());
      fontFailed_ = true;
      return nullptr;
    }
    ttfReady_ = true;
  }
  // The empty slot goes in before the font is opened. OpenFont counts it, so a map size of 1 there
  // means that no font is open yet.
  auto [it, added] = fonts_.try_emplace({pixelSize, outline}, nullptr);
  if (added) {
    it->second = OpenFont(pixelSize);
    if (!it->second) {
      fonts_.erase(it);
      fontFailed_ = true;
      return nullptr;
    }
    TTF_SetFontOutline(it->second, outline);
    TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
  }
  return it->second;
}

bool TextCache::LoadFontBytes(const std::string& path) {
  try {
    fontBytes_ = rt::ReadRegularFile(path, kMaxFontBytes);  // a FIFO or device never blocks here
    return true;
  } catch (const rt::DataError& e) {
    reason_ = e.what();
    return false;
  }
}

TTF_Font* TextCache::TryOpen(int pixelSize) {
  if (fontBytes_.empty()) return nullptr;
  // The stream reads fontBytes_ in place; the kMaxFontBytes limit of 64 MiB keeps the size within
  // int.
  SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_.data(), int(fontBytes_.size()));
  // The 1 hands the stream to SDL_ttf, which closes it with the font or on failure.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!font) reason_ = fontPath_ + ": " + TTF_GetError();
  return font;
}

TTF_Font* TextCache::OpenFont(int pixelSize) {
  if (fontBytes_.empty() && !triedFallback_) LoadFontBytes(fontPath_);
  if (TTF_Font* font = TryOpen(pixelSize)) return font;
  // Only before any size opened: open sizes read the bytes in place.
  if (!triedFallback_ && fontPath_ != kDejaVuBold && fonts_.size() == 1) {
    triedFallback_ = true;
    spdlog::warn("Cannot use the font {}; using {}", reason_, kDejaVuBold);
    fontPath_ = kDejaVuBold;
    fontBytes_.clear();
    if (LoadFontBytes(fontPath_))
      if (TTF_Font* font = TryOpen(pixelSize)) return font;
  }
  spdlog::error("Text disabled: cannot open a font ({}; set BOLTFALL_FONT to a .ttf file)", reason_);
  return nullptr;
}

SDL_Surface* TextCache::Render(const rt::DrawCommand& text, int pixelSize, int outline, int wrapWidth) {
  TTF_Font* fill = Font(pixelSize, 0);
  if (!fill) return nullptr;
  // Alignment is a setting of the font, which texts of one size share, so it is set before each
  // rendering.
  TTF_SetFontWrappedAlign(fill, WrapAlign(text.align));
  SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(fill, text.text.c_str(), ToSdl(text.color), wrapWidth);
  if (!body || outline == 0) return body;

  TTF_Font* rim = Font(pixelSize, outline);
  if (!rim) return body;
  TTF_SetFontWrappedAlign(rim, WrapAlign(text.align));
  SDL_Surface* out =
      TTF_RenderUTF8_Blended_Wrapped(rim, text.text.c_str(), ToSdl(text.outlineColor), wrapWidth + 2 * outline);
  if (!out) return body;
  // The outlined glyphs are `outline` pixels larger on every side: the fill goes on top, inset.
  SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
  SDL_Rect at{outline, outline, body->w, body->h};
  SDL_BlitSurface(body, nullptr, out, &at);
  SDL_FreeSurface(body);
  return out;
}

TextCache::Run TextCache::Get(const rt::DrawCommand& text, float scale) {
  if (text.text.empty() || scale <= 0) return {};
  // A size of 40 at scale 1.5 uses the 60 pixel font; 400 at scale 2 would need 800 and gets 512.
  int pixelSize = std::clamp(int(std::lround(text.fontSize * scale)), 1, kMaxFontPixels);
  int outline = int(std::lround(text.outlineWidth * scale));
  // At least 1, because SDL_ttf takes 0 to mean that lines break at newlines only.
  int wrapWidth = std::max(1, int(std::lround(text.box.w * scale)));
  SDL_Color color = ToSdl(text.color), outlineColor = ToSdl(text.outlineColor);
  // Without an outline its colour counts as 0, so texts that differ only there share a run.
  RunKey key{text.text, pixelSize, outline, Pack(color), outline ? Pack(outlineColor) : 0, wrapWidth,
             int(text.align)};
  if (auto it = runs_.find(key); it != runs_.end()) {
    it->second.used = true;
    return it->second.run;
  }
  Run run;
  if (SDL_Surface* surface = Render(text, pixelSize, outline, wrapWidth)) {
    run.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    run.width = surface->w;
    run.height = surface->h;
    SDL_FreeSurface(surface);
    if (run.texture) SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
  }
  // A failed run is stored too, with a null texture, so it is not rendered again on each frame.
  runs_[key] = {run, true};
  return run;
}

// A run drawn in frame 5 loses its mark when that frame ends; if frame 6 does not draw it, the end
// of frame 6 destroys it.
void TextCache::EndFrame() {
  for (auto it = runs_.begin(); it != runs_.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      if (it->second.run.texture) SDL_DestroyTexture(it->second.run.texture);
      it = runs_.erase(it);
    }
  }
}

}  // namespace platform
