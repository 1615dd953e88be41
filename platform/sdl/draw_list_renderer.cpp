#include "platform/sdl/draw_list_renderer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace platform {

namespace {

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

void SetDrawColor(SDL_Renderer* renderer, rt::Color c) {
  SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

SDL_Rect ToOutput(const rt::Rect& r, const Viewport& v) {
  int x0 = int(std::floor(r.x * v.scale + v.x)), y0 = int(std::floor(r.y * v.scale + v.y));
  int x1 = int(std::ceil((r.x + r.w) * v.scale + v.x)), y1 = int(std::ceil((r.y + r.h) * v.scale + v.y));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The software renderer draws two textured triangles that make an upright rectangle in one colour
// as a plain copy of the texture rectangle their corners span, which drops any turn: a sprite
// turned by a quarter (u running down the screen) comes out stretched along the wrong axes. True
// when the pair of triangles starting at index `at` would be copied although its texture is turned
// or mirrored across the diagonal.
bool CopiedWrong(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, size_t at) {
  int corners[4], n = 0;
  for (size_t k = at; k < at + 6; ++k) {
    const int v = indices[k];
    if (std::find(corners, corners + n, v) != corners + n) continue;
    if (n == 4) return false;  // not two triangles sharing an edge
    corners[n++] = v;
  }
  if (n != 4) return false;
  // A copy keeps u tied to x and v to y: corners in one column must share u, in one row v.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      const SDL_Vertex &a = vertices[size_t(corners[i])], &b = vertices[size_t(corners[j])];
      if (a.position.x == b.position.x && a.tex_coord.x != b.tex_coord.x) return true;
      if (a.position.y == b.position.y && a.tex_coord.y != b.tex_coord.y) return true;
    }
  return false;
}

// The rectangle and colour of a plain-colour mesh that is one upright rectangle in one colour.
std::optional<std::pair<SDL_FRect, SDL_Color>> PlainRectangle(const rt::DrawCommand& command, const std::vector<SDL_Vertex>& vertices,
                                                             const std::vector<int>& indices) {
  if (command.kind != rt::DrawCommand::Kind::Mesh || command.texture || command.indexCount != 6 ||
      size_t(command.firstIndex) + 6 > indices.size())
    return std::nullopt;
  for (uint32_t k = command.firstIndex; k < command.firstIndex + 6; ++k)
    if (indices[k] < 0 || size_t(indices[k]) >= vertices.size()) return std::nullopt;
  const SDL_Vertex& first = vertices[size_t(indices[command.firstIndex])];
  float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
  for (uint32_t k = command.firstIndex; k < command.firstIndex + 6; ++k) {
    const SDL_Vertex& v = vertices[size_t(indices[k])];
    if (std::memcmp(&v.color, &first.color, sizeof v.color) != 0) return std::nullopt;
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  // Two triangles whose every corner is a corner of the box, and which cover half of it each.
  float area = 0;
  for (uint32_t k = command.firstIndex; k < command.firstIndex + 6; k += 3) {
    const SDL_FPoint a = vertices[size_t(indices[k])].position, b = vertices[size_t(indices[k + 1])].position,
                     c = vertices[size_t(indices[k + 2])].position;
    for (SDL_FPoint p : {a, b, c})
      if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return std::nullopt;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  if (area != (x1 - x0) * (y1 - y0)) return std::nullopt;
  return std::pair{SDL_FRect{x0, y0, x1 - x0, y1 - y0}, first.color};
}

// The last command that covers the whole screen in an opaque colour: nothing drawn before it
// shows (a scene's fade starts that way).
std::optional<size_t> OpaqueCover(const rt::DrawList& list, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                         const SDL_Rect& screen, const Viewport& viewport) {
  for (size_t i = list.commands.size(); i-- > 0;) {
    const rt::DrawCommand& command = list.commands[i];
    const auto plain = PlainRectangle(command, vertices, indices);
    if (!plain || plain->second.a != 255) continue;
    const SDL_FRect& r = plain->first;
    const bool covers = r.x <= screen.x && r.y <= screen.y && r.x + r.w >= screen.x + screen.w && r.y + r.h >= screen.y + screen.h;
    const SDL_Rect clip = command.clip.w > 0 ? ToOutput(command.clip, viewport) : screen;
    const bool unclipped = clip.x <= screen.x && clip.y <= screen.y && clip.x + clip.w >= screen.x + screen.w &&
                           clip.y + clip.h >= screen.y + screen.h;
    if (covers && unclipped) return i;
  }
  return std::nullopt;
}

}  // namespace

Viewport Viewport::Fit(int screenW, int screenH, int outputW, int outputH) {
  if (screenW <= 0 || screenH <= 0 || outputW <= 0 || outputH <= 0) return {};
  float scale = std::min(float(outputW) / screenW, float(outputH) / screenH);
  return {(outputW - screenW * scale) / 2, (outputH - screenH * scale) / 2, scale};
}

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, std::string fontPath, bool dropShownPixels)
    : renderer_(renderer), dropShownPixels_(dropShownPixels), text_(renderer, std::move(fontPath)) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

DrawListRenderer::~DrawListRenderer() {
  for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
}

SDL_Texture* DrawListRenderer::Upload(const std::shared_ptr<const rt::Texture>& texture) {
  if (auto it = textures_.find(texture->id); it != textures_.end() && it->second.texture &&
                                             it->second.version == texture->version)
    return it->second.texture;  // pixels of a shown-only texture may be gone by now
  if (texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() < size_t(texture->width) * texture->height * 4)
    return nullptr;
  CachedTexture& cached = textures_[texture->id];
  if (cached.texture && (cached.width != texture->width || cached.height != texture->height)) {
    SDL_DestroyTexture(cached.texture);
    cached.texture = nullptr;
  }
  if (!cached.texture) {
    cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture->width, texture->height);
    if (!cached.texture) {
      spdlog::error("Cannot create a {}x{} texture: {}", texture->width, texture->height, SDL_GetError());
      textures_.erase(texture->id);
      return nullptr;
    }
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_UpdateTexture(cached.texture, nullptr, texture->rgba.data(), texture->width * 4);
  cached.source = texture;
  cached.version = texture->version;
  cached.width = texture->width;
  cached.height = texture->height;
  if (dropShownPixels_ && texture->shownOnly) std::vector<uint8_t>().swap(texture->rgba);
  return cached.texture;
}

void DrawListRenderer::SweepTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void DrawListRenderer::DrawMesh(const rt::DrawList& list, const rt::DrawCommand& command) {
  size_t end = size_t(command.firstIndex) + command.indexCount;
  bool valid = command.indexCount % 3 == 0 && end <= list.indices.size() &&
               std::all_of(list.indices.begin() + command.firstIndex, list.indices.begin() + end,
                           [&](uint32_t i) { return i < list.vertices.size(); });
  if (!valid) {
    // A bad command is a bug of whoever built the list: say so once, keep drawing the rest.
    if (!warnedBadCommand_)
      spdlog::error("Draw list mesh skipped: indices {}..{} of {} (vertices {})", command.firstIndex, end,
                    list.indices.size(), list.vertices.size());
    warnedBadCommand_ = true;
    return;
  }
  if (command.indexCount == 0) return;
  SDL_Texture* texture = command.texture ? Upload(command.texture) : nullptr;
  if (command.texture && !texture) return;
  DrawTriangles(texture, command.firstIndex, command.indexCount);
}

void DrawListRenderer::DrawTriangles(SDL_Texture* texture, uint32_t first, uint32_t count) {
  auto submit = [&](size_t from, size_t n) {
    if (n > 0) SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data() + from, int(n));
  };
  if (!software_ || !texture) {
    submit(first, count);
    return;
  }
  // Turned quads go one triangle at a time, which the software renderer maps texel by texel.
  size_t run = first;
  const size_t end = size_t(first) + count;
  for (size_t at = first; at + 6 <= end; at += 3) {
    if (!CopiedWrong(vertices_, indices_, at)) continue;
    submit(run, at - run);
    submit(at, 3);
    submit(at + 3, 3);
    run = at + 6;
    at += 3;
  }
  submit(run, end - run);
}

void DrawListRenderer::DrawText(const rt::DrawCommand& command, const Viewport& viewport) {
  TextCache::Run run = text_.Get(command, viewport.scale);
  if (!run.texture) return;
  SDL_Rect box = ToOutput(command.box, viewport);
  SDL_Rect at{box.x, box.y + (box.h - run.height) / 2, run.width, run.height};
  if (command.align == rt::TextAlign::Center) at.x = box.x + (box.w - run.width) / 2;
  if (command.align == rt::TextAlign::Right) at.x = box.x + box.w - run.width;
  SDL_RenderCopy(renderer_, run.texture, nullptr, &at);
}

void DrawListRenderer::Draw(const rt::DrawList& list, const Viewport& viewport) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SetDrawColor(renderer_, kLetterboxColor);
  SDL_RenderClear(renderer_);
  int outputW = 0, outputH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  SDL_Rect screen{int(std::lround(viewport.x)), int(std::lround(viewport.y)), int(std::lround(outputW - 2 * viewport.x)),
                  int(std::lround(outputH - 2 * viewport.y))};
  vertices_.resize(list.vertices.size());
  for (size_t i = 0; i < list.vertices.size(); ++i) {
    const rt::DrawVertex& v = list.vertices[i];
    vertices_[i] = {{v.position.x * viewport.scale + viewport.x, v.position.y * viewport.scale + viewport.y},
                    {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
                    {v.uv.x, v.uv.y}};
  }
  indices_.assign(list.indices.begin(), list.indices.end());

  // The screen is filled once: in the clear colour, or in that of an opaque cover, which nothing
  // before it shows through (one fill, the cheapest thing a software renderer draws).
  const std::optional<size_t> cover = OpaqueCover(list, vertices_, indices_, screen, viewport);
  SetDrawColor(renderer_, cover ? list.vertices[list.indices[list.commands[*cover].firstIndex]].color : list.clearColor);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &screen);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // plain-colour meshes blend too

  for (size_t i = cover ? *cover + 1 : 0; i < list.commands.size(); ++i) {
    const rt::DrawCommand& command = list.commands[i];
    if (command.clip.w > 0) {
      SDL_Rect clip = ToOutput(command.clip, viewport);
      SDL_RenderSetClipRect(renderer_, &clip);
    } else {
      SDL_RenderSetClipRect(renderer_, &screen);
    }
    if (command.kind == rt::DrawCommand::Kind::Mesh)
      DrawMesh(list, command);
    else
      DrawText(command, viewport);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  text_.EndFrame();
  SweepTextures();
}

}  // namespace platform
