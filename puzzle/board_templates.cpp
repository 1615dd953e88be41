/*
 * Composes the board's repeated pieces from nodes and components in code and keeps the resulting
 * templates in one kit per engine. The builders run through CreateTemplate; the screw's builder
 * makes the node tree, wires the references and then hands over to ResetScrew for sprites and
 * pose. A screw that comes back from the pool goes through the same ResetScrew, so new and reused
 * screws start a level in the same state. A part added to the screw therefore needs its resting
 * state set there, not just in the builder.
 */
#include "puzzle/board_templates.h"

#include <map>

#include "puzzle/ads_hole.h"
#include "puzzle/arrow.h"
#include "puzzle/board_art.h"
#include "puzzle/board_layers.h"
#include "puzzle/flinker.h"
#include "puzzle/iron.h"
#include "puzzle/lock.h"
#include "puzzle/screw.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/physics/physics_colliders.h"
#include "runtime/render/sprite_renderer.h"
#include "services/simple_pool.h"

namespace boltfall {

namespace {

constexpr float kScrewTapRadius = 0.25f;  // metres, as the hole tap areas
constexpr float kLockTapRadius = 0.3f;    // metres
constexpr float kStrokeSpacing = 0.08f;   // metres between the two thread strokes
constexpr float kHeadNodeScale = 0.2f;

// The look a screw is built with: the same sprites for every screw of the process.
struct BuiltLook {
  rt::SpritePtr head, shaft, stroke;
};
// The sprites are made on the first call and kept until the process ends, so a reset just hands
// out shared pointers.
const BuiltLook& BuiltScrewLook() {
  static const BuiltLook look{ScrewHeadSprite(DefaultScrewLook()), ScrewShaftSprite(), ScrewStrokeSprite()};
  return look;
}

void BuildScrew(rt::GameObject& root) {
  root.SetLayer(kScrewLayer);
  auto* screw = root.AddComponent<Screw>();
  screw->poolType = PoolType::Screw;
  screw->button = &root.transform();
  // The collider shares its object with the Screw, because Cache::GetScrew looks for the component
  // on the object of the collider that was hit.
  root.AddComponent<rt::CircleCollider2D>()->SetRadius(kScrewTapRadius);

  rt::GameObject* pins = root.CreateChild("Pins");
  screw->imageScrewPins = &pins->transform();
  // The renderers start without a sprite; the ResetScrew call at the end gives them theirs.
  screw->spriteScrewPins = pins->AddComponent<rt::SpriteRenderer>(nullptr, kShaftOrder);
  // The strokes are children of the shaft node and move with it, while the head is its sibling and
  // can move on its own.
  rt::GameObject* strokes[2] = {pins->CreateChild("Stroke1"), pins->CreateChild("Stroke2")};
  screw->stroke1 = &strokes[0]->transform();
  screw->stroke2 = &strokes[1]->transform();
  screw->spriteStroke1 = strokes[0]->AddComponent<rt::SpriteRenderer>(nullptr, kShaftOrder);
  screw->spriteStroke2 = strokes[1]->AddComponent<rt::SpriteRenderer>(nullptr, kShaftOrder);

  rt::GameObject* head = root.CreateChild("Head");
  screw->imageScrew = &head->transform();
  screw->spriteScrew = head->AddComponent<rt::SpriteRenderer>(nullptr, Screw::kLoweringOrder);

  auto* flinker = root.AddComponent<Flinker>();
  for (int i = 0; i < 2; ++i) {
    rt::GameObject* ring = root.CreateChild(i == 0 ? "Flash1" : "Flash2");
    // The second ring is drawn at 0.8 of the first one's size, so the two flash one inside the
    // other.
    ring->transform().SetLocalScale(i == 0 ? rt::Vec3::One() : rt::Vec3(0.8f, 0.8f, 1));
    rt::SpriteRenderer* rend = ring->AddComponent<rt::SpriteRenderer>(ScrewFlashSprite(), kFlashOrder);
    (i == 0 ? flinker->spr1 : flinker->spr2) = rend;
  }
  screw->flinker = flinker;
  // Has to come last: ResetScrew passes over references that are still null, so a part wired after
  // it would stay without its sprite and pose.
  ResetScrew(*screw);
}

void BuildLock(rt::GameObject& root) {
  root.SetLayer(kLockLayer);
  root.AddComponent<Lock>()->poolType = PoolType::Lock;
  root.AddComponent<rt::CircleCollider2D>()->SetRadius(kLockTapRadius);
  root.AddComponent<rt::SpriteRenderer>(LockSprite(), kLockOrder);
}

void BuildAdsHole(rt::GameObject& root) {
  auto* ads = root.AddComponent<AdsHole>();
  ads->poolType = PoolType::AdsHole;
  rt::GameObject* marker = root.CreateChild("Marker");
  marker->transform().SetLocalScale({AdsHole::kRestScale, AdsHole::kRestScale, AdsHole::kRestScale});
  marker->AddComponent<rt::SpriteRenderer>(AdsHoleSprite(), kAdsHoleOrder);
  // The sprite has a child node of its own, so scaling thisTf leaves the root's scale alone.
  ads->thisTf = &marker->transform();
}

void BuildHoleInIron(rt::GameObject& root) {
  auto* plateHole = root.AddComponent<HoleInIron>();
  plateHole->trans = &root.transform();
  plateHole->spriteRenderer = root.AddComponent<rt::SpriteRenderer>(PlateHoleSprite(), 4);
}

void BuildArrow(rt::GameObject& root) {
  root.AddComponent<rt::SpriteRenderer>(ArrowSprite(), kTutorialOrder);
  root.AddComponent<Arrow>();
}

// One order below the arrow, 49 against 50, so the arrow is drawn over the ring where they
// overlap.
void BuildRing(rt::GameObject& root) { root.AddComponent<rt::SpriteRenderer>(RingSprite(), kTutorialOrder - 1); }

}  // namespace

void ResetScrew(Screw& screw) {
  rt::Transform& root = screw.transform();
  // A lift or a lowering of its last level goes no further.
  rt::TweenManager& tweens = screw.engine().system<rt::TweenManager>();
  // Comes before the poses are written, since a tween still running would move the parts away
  // again. The button is the root itself in the template, so this covers the whole screw and its
  // shaft.
  for (const rt::Ref<rt::Transform>& moved : {screw.button, screw.imageScrewPins})
    if (moved) tweens.KillTarget(*moved);
  // Rotation and scale return to rest, but the root's position is left as it is: placing the screw
  // is up to the caller.
  root.SetLocalRotation(0);
  root.SetLocalScale(rt::Vec3::One());
  // Each sprite drawn again (a won board's screws were hidden under its popups), in the look the
  // template gives.
  const BuiltLook& look = BuiltScrewLook();
  auto dress = [](const rt::Ref<rt::SpriteRenderer>& rend, const rt::SpritePtr& sprite, int order) {
    if (!rend) return;
    rend->SetEnabled(true);
    rend->sprite = sprite;
    rend->sortingOrder = order;
    rend->color = rt::Color::White();
  };
  dress(screw.spriteScrewPins, look.shaft, kShaftOrder);
  dress(screw.spriteStroke1, look.stroke, kShaftOrder);
  dress(screw.spriteStroke2, look.stroke, kShaftOrder);
  dress(screw.spriteScrew, look.head, Screw::kLoweringOrder);
  if (screw.imageScrewPins) screw.imageScrewPins->SetLocalPosition({0, 0, 0});
  int index = 0;
  for (const rt::Ref<rt::Transform>& stroke : {screw.stroke1, screw.stroke2}) {
    if (stroke) {
      // The first stroke lies at -0.06 and the second at -0.06 - 0.08 = -0.14, below the shaft
      // node's origin.
      stroke->SetLocalPosition({0, -0.06f - kStrokeSpacing * float(index), 0});
      stroke->SetLocalScale({0.22f, 0.22f, 1});
    }
    // Counted for a missing stroke too, so the second keeps its own place.
    ++index;
  }
  if (rt::Transform* head = screw.imageScrew.get()) {
    head->SetLocalPosition({0, 0, 0});
    head->SetLocalScale({kHeadNodeScale, kHeadNodeScale, 1});
  }
  if (Flinker* flinker = screw.flinker.get()) {
    // This switches on the renderers, not their objects. DisableFlinker then deactivates the ring
    // objects, so nothing shows until the flinker is enabled again.
    for (const rt::Ref<rt::SpriteRenderer>& ring : {flinker->spr1, flinker->spr2})
      if (ring) ring->SetEnabled(true);
    flinker->isTut = false;
    flinker->DisableFlinker();  // its rings hidden in their resting colour
    flinker->SetEnabled(false);
  }
}

const BoardKit& BoardTemplates(rt::Engine& engine) {
  static std::map<const rt::Engine*, BoardKit> kits;
  // A std::map does not move its entries, so a reference returned earlier stays valid when another
  // engine adds its kit.
  BoardKit& kit = kits[&engine];
  // The screw template stands for the whole kit: once it is set, the other templates are taken as
  // made too.
  if (kit.screw) return kit;
  kit.screw = engine.CreateTemplate("Screw", BuildScrew, kPoolFolder);
  // The screws outlive the scene: a level change takes them back from the pool instead of
  // building and destroying every screw of every level.
  rt::GameObject* screwPool = engine.CreateObject("ScrewPool");
  engine.DontDestroyOnLoad(screwPool);
  SimplePool::InitPool(kit.screw->GetComponent<Screw>(), 0, &screwPool->transform(), true);
  kit.lock = engine.CreateTemplate("Lock", BuildLock, kPoolFolder);
  kit.adsHole = engine.CreateTemplate("AdsHole", BuildAdsHole, kPoolFolder);
  kit.holeInIron = engine.CreateTemplate("HoleInIron", BuildHoleInIron)->GetComponent<HoleInIron>();
  kit.arrowTutorial = engine.CreateTemplate("ArrowTutorial", BuildArrow);
  kit.strokeHole = engine.CreateTemplate("StrokeHole", BuildRing);
  return kit;
}

}  // namespace boltfall
