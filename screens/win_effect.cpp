/*
 * Throws a batch of small UI images and moves them by its own simple physics. OnEnable clears
 * leftovers, reseeds the random source and calls Throw for each piece; Update then moves, spins
 * and fades them and switches the object off once none is left. Enabling the object again
 * therefore replays the effect. Both work on pieces_, where an expired piece keeps its slot with a
 * null image until the next OnEnable.
 */
#include "screens/win_effect.h"

#include <algorithm>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/ui_kit.h"

namespace boltfall {

namespace {

constexpr float kGravity = 1500;      // reference pixels per second squared
constexpr float kPieceSize = 34;      // reference pixels
constexpr float kFadeShare = 0.3f;    // last share of a piece's life spent fading
const rt::Color kConfetti[] = {rt::Color::Rgb(0xFF5A5F), rt::Color::Rgb(0xFFC83D), rt::Color::Rgb(0x3DDC84),
                               rt::Color::Rgb(0x4DA8FF), rt::Color::Rgb(0xB36BFF), rt::Color::Rgb(0xFF8A3D)};

}  // namespace

void WinEffect::Throw(rt::Vec2 from, rt::Vec2 velocity, float lifetime) {
  bool star = kind == Kind::StarBurst;
  float size = star ? random_.Range(40.f, 80.f) : kPieceSize * random_.Range(0.7f, 1.2f);
  // Stars are square, confetti is oblong: a strip 34 wide is 15.3 to 27.2 high.
  rt::Vec2 shape = star ? rt::Vec2(size, size) : rt::Vec2(size, size * random_.Range(0.45f, 0.8f));
  rt::Image* image = kit::AddImage(engine(), gameObject(), "Piece", star ? kit::IconSprite(kit::Icon::Star) : nullptr,
                                   kit::kCentre, from, shape,
                                   star ? rt::Color::White() : kConfetti[random_.Range(0, 6)]);
  Piece piece;
  piece.image = image;
  piece.position = from;
  piece.velocity = velocity;
  piece.spin = random_.Range(-540.f, 540.f);
  piece.lifetime = lifetime;
  pieces_.push_back(piece);
}

void WinEffect::OnEnable() {
  for (Piece& p : pieces_)
    if (p.image) engine().Destroy(&p.image->gameObject());
  pieces_.clear();
  random_.Seed(seed);
  auto* rect = gameObject().GetComponent<rt::RectTransform>();
  // Without a RectTransform, half of a 1080 by 2340 area is assumed.
  rt::Vec2 half = rect ? rt::Vec2(rect->rect().w / 2, rect->rect().h / 2) : rt::Vec2(540, 1170);
  for (int i = 0; i < pieces; ++i) {
    switch (kind) {
      case Kind::CornerCannons: {
        // Pieces alternate between the two sides, so an odd count gives the left side one more.
        float side = i % 2 == 0 ? -1.f : 1.f;
        rt::Vec2 v = rt::Vec2(0, random_.Range(1700.f, 2500.f)).Rotated(side * -random_.Range(12.f, 38.f));
        Throw({side * half.x, -half.y * 0.6f}, v, random_.Range(1.6f, 2.4f));
        break;
      }
      case Kind::Rain:
        // Start heights spread over 20 to 500 pixels above the top edge, so the pieces enter one
        // after another instead of as a row.
        Throw({random_.Range(-half.x, half.x), half.y + random_.Range(20.f, 500.f)},
              {random_.Range(-120.f, 120.f), random_.Range(-300.f, 0.f)}, random_.Range(1.8f, 2.6f));
        break;
      case Kind::StarBurst: {
        rt::Vec2 v = rt::Vec2(random_.Range(500.f, 1300.f), 0).Rotated(random_.Range(0.f, 360.f));
        Throw({0, half.y * 0.15f}, v + rt::Vec2(0, 500), random_.Range(1.2f, 1.8f));
        break;
      }
    }
  }
}

void WinEffect::Update() {
  float dt = engine().time().deltaTime;
  bool any = false;
  for (Piece& p : pieces_) {
    // Expired pieces are skipped, not erased, so the vector does not change during the loop.
    if (!p.image) continue;
    p.age += dt;
    if (p.age >= p.lifetime) {
      engine().Destroy(&p.image->gameObject());
      p.image = nullptr;
      continue;
    }
    any = true;
    // Confetti flutters: air drag keeps it from falling like a stone.
    float drag = kind == Kind::StarBurst ? 0.5f : 1.6f;
    p.velocity.y -= kGravity * (kind == Kind::Rain ? 0.25f : 1.f) * dt;
    // The clamp stops a long frame from reversing the motion: at drag 1.6 the factor would go
    // negative once dt passes 0.625 s.
    p.velocity = p.velocity * std::max(0.f, 1 - drag * dt);
    p.position += p.velocity * dt;
    auto* rect = p.image->gameObject().GetComponent<rt::RectTransform>();
    rect->anchoredPosition = p.position;
    rt::Transform& spun = p.image->transform();
    spun.SetLocalRotation(spun.localRotation() + p.spin * dt);
    float fadeFrom = p.lifetime * (1 - kFadeShare);
    // With a lifetime of 2 s the fade starts at 1.4 s; at age 1.7 s alpha is 1 - 0.3 / 0.6 = 0.5.
    p.image->color.a = p.age < fadeFrom ? 1 : 1 - (p.age - fadeFrom) / (p.lifetime * kFadeShare);
  }
  if (!any) gameObject().SetActive(false);
}

}  // namespace boltfall
