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
#include "runtime/physics/physics_colliders.h"
#include "runtime/render/sprite_renderer.h"

namespace boltfall {

namespace {

constexpr float kScrewTapRadius = 0.25f;  // metres, as the hole tap areas
constexpr float kLockTapRadius = 0.3f;    // metres
constexpr float kStrokeSpacing = 0.08f;   // metres between the two thread strokes
constexpr float kHeadNodeScale = 0.2f;

rt::SpriteRenderer* AddSprite(rt::GameObject& go, rt::SpritePtr sprite, int order) {
  auto* rend = go.AddComponent<rt::SpriteRenderer>();
  rend->sprite = std::move(sprite);
  rend->sortingOrder = order;
  return rend;
}

void BuildScrew(rt::GameObject& root) {
  root.layer = kScrewLayer;
  auto* screw = root.AddComponent<Screw>();
  screw->poolType = PoolType::Screw;
  screw->button = &root.transform();
  root.AddComponent<rt::CircleCollider2D>()->radius = kScrewTapRadius;

  rt::GameObject* pins = root.CreateChild("Pins");
  screw->imageScrewPins = &pins->transform();
  screw->spriteScrewPins = AddSprite(*pins, ScrewShaftSprite(), kShaftOrder);
  rt::GameObject* strokes[2] = {pins->CreateChild("Stroke1"), pins->CreateChild("Stroke2")};
  for (int i = 0; i < 2; ++i) {
    strokes[i]->transform().localPosition = {0, -0.06f - kStrokeSpacing * float(i), 0};
    strokes[i]->transform().localScale = {0.22f, 0.22f, 1};
  }
  screw->stroke1 = &strokes[0]->transform();
  screw->stroke2 = &strokes[1]->transform();
  screw->spriteStroke1 = AddSprite(*strokes[0], ScrewStrokeSprite(), kShaftOrder);
  screw->spriteStroke2 = AddSprite(*strokes[1], ScrewStrokeSprite(), kShaftOrder);

  rt::GameObject* head = root.CreateChild("Head");
  head->transform().localScale = {kHeadNodeScale, kHeadNodeScale, 1};
  screw->imageScrew = &head->transform();
  screw->spriteScrew = AddSprite(*head, ScrewHeadSprite(DefaultScrewLook()), Screw::kLoweringOrder);

  auto* flinker = root.AddComponent<Flinker>();
  for (int i = 0; i < 2; ++i) {
    rt::GameObject* ring = root.CreateChild(i == 0 ? "Flash1" : "Flash2");
    ring->transform().localScale = i == 0 ? rt::Vec3::One() : rt::Vec3(0.8f, 0.8f, 1);
    rt::SpriteRenderer* rend = AddSprite(*ring, ScrewFlashSprite(), kFlashOrder);
    rend->color = flinker->originalColor;
    ring->SetActive(false);
    (i == 0 ? flinker->spr1 : flinker->spr2) = rend;
  }
  flinker->SetEnabled(false);
  screw->flinker = flinker;
}

void BuildLock(rt::GameObject& root) {
  root.layer = kLockLayer;
  root.AddComponent<Lock>()->poolType = PoolType::Lock;
  root.AddComponent<rt::CircleCollider2D>()->radius = kLockTapRadius;
  AddSprite(root, LockSprite(), kLockOrder);
}

void BuildAdsHole(rt::GameObject& root) {
  auto* ads = root.AddComponent<AdsHole>();
  ads->poolType = PoolType::AdsHole;
  rt::GameObject* marker = root.CreateChild("Marker");
  marker->transform().localScale = {AdsHole::kRestScale, AdsHole::kRestScale, AdsHole::kRestScale};
  AddSprite(*marker, AdsHoleSprite(), kAdsHoleOrder);
  ads->thisTf = &marker->transform();
}

void BuildHoleInIron(rt::GameObject& root) {
  auto* plateHole = root.AddComponent<HoleInIron>();
  plateHole->trans = &root.transform();
  plateHole->spriteRenderer = AddSprite(root, PlateHoleSprite(), 4);
}

void BuildArrow(rt::GameObject& root) {
  AddSprite(root, ArrowSprite(), kTutorialOrder);
  root.AddComponent<Arrow>();
}

void BuildRing(rt::GameObject& root) { AddSprite(root, RingSprite(), kTutorialOrder - 1); }

}  // namespace

const BoardKit& BoardTemplates(rt::Engine& engine) {
  static std::map<const rt::Engine*, BoardKit> kits;
  BoardKit& kit = kits[&engine];
  if (kit.screw) return kit;
  kit.screw = engine.CreateTemplate("Screw", BuildScrew, kPoolFolder);
  kit.lock = engine.CreateTemplate("Lock", BuildLock, kPoolFolder);
  kit.adsHole = engine.CreateTemplate("AdsHole", BuildAdsHole, kPoolFolder);
  kit.holeInIron = engine.CreateTemplate("HoleInIron", BuildHoleInIron)->GetComponent<HoleInIron>();
  kit.arrowTutorial = engine.CreateTemplate("ArrowTutorial", BuildArrow);
  kit.strokeHole = engine.CreateTemplate("StrokeHole", BuildRing);
  return kit;
}

}  // namespace boltfall
