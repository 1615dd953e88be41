/*
 * Draws its own sprites in code and builds a small physics scene from them: a plate swinging on a
 * pin in front of a board, and a ball dropping onto a floor. Registration only stores the build
 * function under the scene's name. The sprite functions work in pixels and the scene in metres,
 * tied together by one scale, so the drawn shapes, colliders and joint must be changed together.
 */
#include "scenes/showcase.h"

#include "runtime/physics/physics_colliders.h"
#include "runtime/physics/physics_hinge_joint.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/physics/physics_world.h"
#include "runtime/render/art_image.h"
#include "runtime/render/sprite_renderer.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_rect_transform.h"
#include "runtime/ui/ui_text.h"

namespace boltfall {

namespace {

// Colliders are sized in metres by hand, so a changed scale would part them from sprites drawn
// with fixed pixel sizes, such as the floor.
constexpr float kPixelsPerUnit = 100;  // sprite texture pixels per world metre
constexpr int kPlateLayer = 8;         // swings freely: collides with nothing
// Follows from the hole grid in BoardSprite: the top middle hole is 190 pixels above the image
// centre, and the board stands at y 0.4, so 0.4 + 1.9 = 2.3.
const rt::Vec2 kPin{0, 2.3f};          // world metres: the board's top middle hole, where the plate hangs
constexpr float kPlateStartAngle = -45;  // degrees from horizontal: let go half-way down, it swings
constexpr float kPlateLength = 2.4f;   // metres between the plate's end holes
constexpr float kBallRadius = 0.35f;   // metres

const rt::Color kBoardTop = rt::Color::Rgb(0xF3E3C3), kBoardBottom = rt::Color::Rgb(0xD9BC8C);
const rt::Color kHoleColor = rt::Color::Rgb(0x6B4F2F);
const rt::Color kPlateLight = rt::Color::Rgb(0x9FD3FF), kPlateDark = rt::Color::Rgb(0x3C7FD1);
const rt::Color kShowcaseShadow{0, 0, 0, 0.35f};

rt::SpritePtr BoardSprite() {
  const float w = 420, h = 600, margin = 24;
  // The margin on each side leaves room for the blurred shadow, which would otherwise be cut off
  // at the image edge.
  rt::ArtImage image(int(w + 2 * margin), int(h + 2 * margin));
  rt::Shape board = rt::Shape::RoundedRect({margin, margin, w, h}, 48);
  image.Shadow(board, {0, 10}, 18, kShowcaseShadow);
  image.Fill(board, rt::Paint::Linear({0, margin}, {0, margin + h}, kBoardTop, kBoardBottom));
  image.Rim(board, 6, rt::Color(1, 1, 1, 0.45f));
  // Rows fall at y 134, 254, 374 and 494; the next, 614, is past the limit of 564. With three
  // columns that makes twelve holes.
  for (float y = margin + 110; y < margin + h - 60; y += 120)
    for (float x : {margin + 100, margin + w / 2, margin + w - 100}) {
      rt::Shape hole = rt::Shape::Circle({x, y}, 26);
      image.Fill(hole, kHoleColor);
      image.Rim(hole, 5, rt::Color(0, 0, 0, 0.3f));
    }
  return image.ToSprite("showcase_board", kPixelsPerUnit);
}

rt::SpritePtr PlateSprite() {
  // The bar runs between the hole centres, with a round end of half the thickness beyond each. The
  // image is 240 + 70 + 40 = 350 pixels wide.
  const float length = kPlateLength * kPixelsPerUnit, thick = 70, pad = 20;
  rt::ArtImage image(int(length + thick + 2 * pad), int(thick + 2 * pad));
  rt::Shape bar = rt::Shape::Capsule({pad + thick / 2, pad + thick / 2}, {pad + thick / 2 + length, pad + thick / 2},
                                     thick / 2);
  // The holes are cut from the shape before anything is drawn, so shadow, fill and outline all
  // follow them and the board shows through.
  for (float x : {pad + thick / 2, pad + thick / 2 + length}) bar = bar.Subtract(rt::Shape::Circle({x, pad + thick / 2}, 18));
  image.Shadow(bar, {0, 6}, 10, kShowcaseShadow);
  image.Fill(bar, rt::Paint::Linear({0, pad}, {0, pad + thick}, kPlateLight, kPlateDark));
  image.Highlight(bar, 6, 12, rt::Color(1, 1, 1, 0.5f));
  image.Stroke(bar, 3, rt::Color::Rgb(0x23548F));
  return image.ToSprite("showcase_plate", kPixelsPerUnit);
}

rt::SpritePtr ScrewSprite() {
  rt::ArtImage image(80, 80);
  // A radius of 28 covers the plate's hole of 18, so the screw hides the hole it holds.
  rt::Shape head = rt::Shape::Circle({40, 38}, 28);
  image.Shadow(head, {0, 4}, 6, kShowcaseShadow);
  image.Fill(head, rt::Paint::Radial({32, 28}, 34, rt::Color::Rgb(0xFFF1B0), rt::Color::Rgb(0xC9962B)));
  image.Fill(rt::Shape::Capsule({26, 38}, {54, 38}, 5), rt::Color::Rgb(0x7A5512));
  image.Rim(head, 3, rt::Color(0, 0, 0, 0.25f));
  return image.ToSprite("showcase_screw", kPixelsPerUnit);
}

rt::SpritePtr BallSprite() {
  const float r = kBallRadius * kPixelsPerUnit;
  // The 8 extra pixels are a border of 4 on each side. The drawn radius stays 35 pixels, equal to
  // the collider's 0.35 metres.
  rt::ArtImage image(int(2 * r + 8), int(2 * r + 8));
  rt::Shape ball = rt::Shape::Circle({r + 4, r + 4}, r);
  image.Fill(ball, rt::Paint::Radial({r * 0.7f, r * 0.6f}, r * 1.4f, rt::Color::Rgb(0xFF9A8A), rt::Color::Rgb(0xC8322B)));
  image.Highlight(ball, 5, 10, rt::Color(1, 1, 1, 0.55f));
  return image.ToSprite("showcase_ball", kPixelsPerUnit);
}

rt::SpritePtr FloorSprite() {
  rt::ArtImage image(400, 40);
  rt::Shape bar = rt::Shape::RoundedRect({4, 4, 392, 32}, 16);
  image.Fill(bar, rt::Paint::Linear({0, 4}, {0, 36}, rt::Color::Rgb(0x8FA3B8), rt::Color::Rgb(0x4E6378)));
  image.Rim(bar, 3, rt::Color(1, 1, 1, 0.3f));
  return image.ToSprite("showcase_floor", kPixelsPerUnit);
}

// A higher order draws in front. The scene uses 0 for the board, then floor, plate, screw and ball
// up to 4.
rt::GameObject* SpriteObject(rt::Engine& engine, const char* name, rt::SpritePtr sprite, rt::Vec2 at, int order) {
  rt::GameObject* go = engine.CreateObject(name);
  go->transform().SetLocalPosition(at);
  go->AddComponent<rt::SpriteRenderer>(std::move(sprite), order);
  return go;
}

void AddLabel(rt::Engine& engine, rt::Transform* canvas, const char* text, float fontSize, float fromTop) {
  rt::GameObject* go = engine.CreateObject(text, canvas);
  // Anchored to the middle of the canvas's top edge, where y points up, so a distance down from
  // the top is negated.
  go->AddComponent<rt::RectTransform>()->Place({0.5f, 1}, {0, -fromTop}, {1000, fontSize * 1.5f});
  auto* label = go->AddComponent<rt::Text>(text, fontSize);
  label->outlineWidth = fontSize / 12;
  label->outlineColor = rt::Color::Rgb(0x1B2438);
}

void BuildShowcase(rt::Engine& engine) {
  engine.camera().position = {0, 0, -10};
  engine.camera().orthographicSize = 5;
  engine.system<rt::PhysicsWorld>().SetLayerCollisionMask(kPlateLayer, 0);

  SpriteObject(engine, "Board", BoardSprite(), {0, 0.4f}, 0);

  rt::GameObject* plate =
      SpriteObject(engine, "Plate", PlateSprite(), kPin + rt::Vec2(kPlateLength / 2, 0).Rotated(kPlateStartAngle), 2);
  plate->transform().SetLocalRotation(kPlateStartAngle);
  plate->SetLayer(kPlateLayer);
  plate->AddComponent<rt::Rigidbody2D>();
  // The bar's full outline: 2.4 metres between the holes plus a round end of 0.35 on each side,
  // and 0.7 thick.
  plate->AddComponent<rt::BoxCollider2D>()->SetSize({kPlateLength + 0.7f, 0.7f});
  plate->AddComponent<rt::HingeJoint2D>()->SetAnchor({-kPlateLength / 2, 0});  // hangs on the world at the pin
  SpriteObject(engine, "Screw", ScrewSprite(), kPin, 3);

  // Starts at x 1.5, within the floor's reach of 2 metres either side of the centre, so it lands
  // on it.
  rt::GameObject* ball = SpriteObject(engine, "Ball", BallSprite(), {1.5f, 3.0f}, 4);
  ball->AddComponent<rt::Rigidbody2D>();
  ball->AddComponent<rt::CircleCollider2D>()->SetRadius(kBallRadius);

  rt::GameObject* floor = SpriteObject(engine, "Floor", FloorSprite(), {0, -3.4f}, 1);
  // The floor gets a collider but no rigid body, so it does not fall with the ball.
  floor->AddComponent<rt::BoxCollider2D>()->SetSize({4, 0.4f});

  rt::GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<rt::Canvas>();
  AddLabel(engine, &canvas->transform(), "boltfall", 120, 150);
  AddLabel(engine, &canvas->transform(), "runtime showcase", 56, 270);
}

}  // namespace

void RegisterShowcaseScene(rt::Engine& engine) { engine.scenes().Register(kShowcaseScene, BuildShowcase); }

}  // namespace boltfall
