#include "boosters/drill_templates.h"

#include <map>
#include <utility>

#include "puzzle/board_art.h"
#include "puzzle/board_layers.h"
#include "puzzle/hole.h"
#include "puzzle/level_geometry.h"
#include "runtime/physics/physics_colliders.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/render/art_image.h"
#include "runtime/render/sprite_renderer.h"

namespace boltfall {

namespace {

// Metres around the hole centre that a tap finds it, as for the holes of the level files.
constexpr float kDrilledTapRadius = 0.25f;
// Metres: the bevel the drill leaves around the hole, outside the hole's own rim.
constexpr float kCutOutRadius = 0.29f;
// Sorting orders: the cut-out lies on the board panel (0), the hole above it like the others (2).
constexpr int kCutOutOrder = 1;
constexpr int kDrilledHoleOrder = 2;

rt::SpritePtr CutOutSprite() {
  static rt::SpritePtr sprite = [] {
    const float ppu = kArtPixelsPerUnit, r = kCutOutRadius * ppu, c = r + 0.05f * ppu;
    rt::ArtImage image(int(2 * c), int(2 * c));
    const rt::Shape bevel = rt::Shape::Circle({c, c}, r);
    image.Shadow(bevel, {0, -0.02f * ppu}, 0.04f * ppu, rt::Color(0, 0, 0, 0.35f));
    // Bare metal where the drill cut: bright at the lower lip that faces the light, dull above.
    image.Fill(bevel, rt::Paint::Linear({0, c - r}, {0, c + r}, rt::Color(0.36f, 0.4f, 0.46f, 1),
                                        rt::Color(0.86f, 0.89f, 0.93f, 1)));
    for (int k = 0; k < 12; ++k) {  // tool marks round the bevel
      const rt::Vec2 dir = rt::Vec2(1, 0).Rotated(30.f * float(k));
      image.Fill(rt::Shape::Capsule(rt::Vec2(c, c) + dir * (r * 0.78f), rt::Vec2(c, c) + dir * (r * 0.95f), 0.006f * ppu),
                 rt::Color(0.2f, 0.22f, 0.26f, 0.35f));
    }
    image.Stroke(bevel, 0.012f * ppu, rt::Color(0, 0, 0, 0.45f));
    return std::move(image).ToSprite("drill_cut_out", ppu);
  }();
  return sprite;
}

void BuildDrilledHole(rt::GameObject& root) {
  root.SetLayer(kHoleBodyLayer);
  auto* hole = root.AddComponent<Hole>();
  auto* rb = root.AddComponent<rt::Rigidbody2D>();
  rb->SetBodyType(rt::RigidbodyType2D::Static);
  hole->rb = rb;
  auto* body = root.AddComponent<rt::CircleCollider2D>();
  body->SetRadius(puzzle::kHoleRadius);
  body->SetTrigger(true);
  hole->collider = body;
  auto* rend = root.AddComponent<rt::SpriteRenderer>();
  if (!root.isAsset()) rend->sprite = HoleSprite();
  rend->sortingOrder = kDrilledHoleOrder;
  rend->material = HoleMaterial(DefaultHoleLook());
  hole->holeRend = rend;

  rt::GameObject* range = root.CreateChild("Range");
  range->SetLayer(kHoleLayer);
  auto* tap = range->AddComponent<rt::CircleCollider2D>();
  tap->SetRadius(kDrilledTapRadius);
  tap->SetTrigger(true);
  range->AddComponent<CollideRange>()->thisHole = hole;
}

void BuildCutOut(rt::GameObject& root) {
  auto* rend = root.AddComponent<rt::SpriteRenderer>();
  if (!root.isAsset()) rend->sprite = CutOutSprite();
  rend->sortingOrder = kCutOutOrder;
}

}  // namespace

const DrillTemplates& MakeDrillTemplates(rt::Engine& engine) {
  static std::map<const rt::Engine*, DrillTemplates> made;
  DrillTemplates& t = made[&engine];
  if (t.hole) return t;
  t.hole = engine.CreateTemplate("DrilledHole", BuildDrilledHole);
  t.cutOut = engine.CreateTemplate("HoleInSquare", BuildCutOut);
  return t;
}

}  // namespace boltfall
