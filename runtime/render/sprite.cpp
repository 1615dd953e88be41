/*
 * Builds a sprite over a whole texture and throws on input that its size and coordinate methods
 * could not work with.
 */
#include "runtime/render/sprite.h"

#include <stdexcept>

namespace rt {

SpritePtr Sprite::Create(std::shared_ptr<const Texture> texture, std::string name, float pixelsPerUnit, Vec2 pivot,
                         Border border) {
  if (!texture) throw std::invalid_argument("Sprite '" + name + "': no texture");
  if (pixelsPerUnit <= 0) throw std::invalid_argument("Sprite '" + name + "': pixelsPerUnit must be positive");
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // The size has to be read before the next line moves the texture pointer away.
  s->rect = {0, 0, float(texture->width), float(texture->height)};
  s->texture = std::move(texture);
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  s->border = border;
  return s;
}

}  // namespace rt
