// The procedural art canvas: an 8-bit premultiplied ARGB image that shapes are painted into with
// anti-aliased edges, then converted to a straight-alpha Texture or Sprite. Layers compose
// source-over, in call order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/render/art_shape.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/sprite.h"

struct _cairo_surface;  // the drawing library's image, kept inside the canvas

namespace rt {

// How a shape is coloured: one colour, or a linear or radial gradient in image pixels.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color from, to;  // Solid uses from
  Vec2 start, end;  // Linear: colour from at start, to at end; Radial: centre and a point on the rim

  Paint(Color c = Color::White()) : from(c), to(c) {}  // NOLINT: a colour is a solid paint
  static Paint Linear(Vec2 start, Vec2 end, Color from, Color to);
  static Paint Radial(Vec2 center, float radius, Color inner, Color outer);
};

// Painting is on unless a process that shows, saves and reads no picture (a batch of replays that
// only checks outcomes) turns it off at its start, for good: every image then keeps its size and
// stays clear, so sprites and every size taken from them are as painted. Process-wide and one way,
// like the sprites the process keeps, so a painted picture and a clear one never mix.
void StopPaintingArt();
bool PaintsArt();

class ArtImage {
 public:
  // How finely edges are antialiased: Coarse (a coarser grid and curves flattened to a tenth of a
  // pixel, about a third faster to draw) suits pictures only ever shown reduced, where the
  // difference cannot be seen.
  enum class Edges { Fine, Coarse };
  ArtImage(int width, int height, Edges edges = Edges::Fine);
  ArtImage(const ArtImage& other);
  ArtImage(ArtImage&& other) noexcept;
  ArtImage& operator=(ArtImage other) noexcept;
  ~ArtImage();

  int width() const { return width_; }
  int height() const { return height_; }

  // Each paints nothing once painting is off (see StopPaintingArt).
  // Paints the inside of shape; opacity 0..1 scales the paint's alpha.
  void Fill(const Shape& shape, const Paint& paint, float opacity = 1);
  // Paints a band of width pixels centred on the shape's edge.
  void Stroke(const Shape& shape, float width, const Paint& paint);
  // Paints a band of width pixels just inside the shape's edge (a rim or bevel).
  void Rim(const Shape& shape, float width, const Paint& paint);
  // A soft drop shadow: the shape moved by offset, its edge blurred over blur pixels.
  void Shadow(const Shape& shape, Vec2 offset, float blur, Color color);
  // A glossy highlight: the shape inset by inset pixels, kept where it overlaps itself moved down
  // by drop pixels (a crescent along the top), faded from color at the top to clear below.
  void Highlight(const Shape& shape, float inset, float drop, Color color);
  // Clears the inside of shape (punches a hole through every layer drawn so far).
  void Erase(const Shape& shape);
  // Clears everything outside shape (keeps only what lies inside it).
  void Keep(const Shape& shape);
  // Composes another image over this one with its top-left corner at (x, y).
  void Draw(const ArtImage& layer, int x = 0, int y = 0, float opacity = 1);

  // Straight alpha of pixel (x, y), 0..1 (tests and tools).
  Color Pixel(int x, int y) const;

  // The picture as a texture. Called on an image about to go (std::move(image).ToTexture()),
  // its memory becomes the texture's, straightened in place; the image is left empty.
  std::shared_ptr<Texture> ToTexture() const&;
  std::shared_ptr<Texture> ToTexture() &&;
  // A sprite over the whole image (its memory taken, as above, from an image about to go), only
  // ever drawn as it is (Texture::shownOnly): a window's renderer lets go of its pixels once they
  // are on the screen.
  SpritePtr ToSprite(std::string name, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
                     SpriteBorder border = SpriteBorder()) const&;
  SpritePtr ToSprite(std::string name, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
                     SpriteBorder border = SpriteBorder()) &&;
  // A sprite whose pixels stay in memory after it is shown, for what reads them: a stencil
  // mask's shape, a material's pattern baked over it.
  SpritePtr ToReadSprite(std::string name, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f}) &&;

 private:
  ArtImage(int width, int height, Edges edges, std::vector<uint8_t> pixels);  // pixels: ImageBytes of them
  const std::vector<uint8_t>& FlushedPixels() const;  // as the drawing library left them
  bool coarse() const { return edges_ == Edges::Coarse; }
  int width_, height_;
  Edges edges_;
  std::vector<uint8_t> pixels_;  // the surface's memory
  _cairo_surface* surface_;
};

}  // namespace rt
