// What one frame shows, as the front end receives it: textured triangle meshes and text runs in
// screen pixels (origin top-left, y down), in back-to-front order.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/math.h"

namespace rt {

// CPU pixels, straight (non-premultiplied) RGBA8, rows top to bottom. Front ends upload a texture
// once per (id, version) pair.
struct Texture {
  Texture(int w, int h) : id(NextId()), width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
  // Pixels already made (w x h x 4 bytes).
  Texture(int w, int h, std::vector<uint8_t> pixels) : id(NextId()), width(w), height(h), rgba(std::move(pixels)) {
    if (rgba.size() != size_t(w) * size_t(h) * 4) throw std::invalid_argument("Texture: pixels do not match its size");
  }
  uint32_t id;
  int width, height;
  // The pixels; empty once a renderer that keeps its own copy let go of them (shownOnly).
  mutable std::vector<uint8_t> rgba;
  uint32_t version = 0;  // bump after changing pixels
  // Only ever drawn as it is (no material pattern, mask or other reader of its pixels after it is
  // shown), so a renderer may drop the pixels once it has uploaded them.
  bool shownOnly = false;
  // False once a renderer has dropped the pixels: a reader then has nothing to read.
  bool hasPixels() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4; }
  // Textures may be made on worker threads (pictures drawn off the main thread).
  static uint32_t NextId() {
    static std::atomic<uint32_t> next{1};
    return next++;
  }
};

struct DrawVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;        // 0..1 across the texture
  Color color;
};

enum class TextAlign { Left, Center, Right };

struct DrawCommand {
  enum class Kind { Mesh, Text } kind = Kind::Mesh;
  // Mesh: triangles indexing DrawList::vertices; texture null means plain colour.
  std::shared_ptr<const Texture> texture;
  uint32_t firstIndex = 0, indexCount = 0;
  // Text: UTF-8, laid out inside box (wrapped at its width, centred vertically).
  std::string text;
  Rect box;
  float fontSize = 24;  // pixels
  Color color;
  TextAlign align = TextAlign::Center;
  float outlineWidth = 0;  // pixels; 0 = none
  Color outlineColor;
  // Optional clip rectangle in screen pixels (w == 0 means none).
  Rect clip;
};

struct DrawList {
  Color clearColor;
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace rt
