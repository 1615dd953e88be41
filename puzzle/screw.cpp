/*
 * Poses a screw as resting or lifted, at once or by tween, and dresses it in the player's chosen
 * skin. Every pose is worked out from `positionButton`, so that must hold the resting place before
 * any pull is called. The skin is picked when a hole takes the screw, through the player record
 * and GamePlay's tables.
 */
#include "puzzle/screw.h"

#include "game/game_context.h"
#include "puzzle/flinker.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/level_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/checked_at.h"
#include "runtime/core/engine.h"
#include "save/player_record.h"

namespace boltfall {

namespace {

// Stroke scale for a head scale: the strokes are drawn for a 0.2 head at 0.22.
constexpr float kStrokeScalePerHead = 0.22f / 0.2f;

const rt::Vec3 kLift{0, Screw::kLiftHeight, 0};
// Local to the moving head: the head rises 0.5 while the shaft drops 0.25 against it, so the shaft
// climbs only 0.25 overall.
const rt::Vec3 kPinsLifted{0, Screw::kPinsDrop, 0};

// A template because the two skin structs share field names except the tint, which the caller
// therefore passes in. Parts the screw lacks are skipped.
template <class T>
void Dress(Screw& screw, const T& type, rt::Color shaftColor, bool special) {
  if (screw.spriteScrew) screw.spriteScrew->sprite = type.spriteScrew;
  if (screw.spriteScrewPins) {
    screw.spriteScrewPins->sprite = type.spriteScrewPins;
    screw.spriteScrewPins->color = shaftColor;
  }
  if (screw.spriteStroke1) screw.spriteStroke1->sprite = type.spriteStroke1;
  if (screw.spriteStroke2) screw.spriteStroke2->sprite = type.spriteStroke2;
  // A head scale of 0.2 gives strokes of 0.22; 0.3 gives 0.33.
  const float s = type.scaleScrew.x * kStrokeScalePerHead;
  for (const rt::Ref<rt::Transform>& stroke : {screw.stroke1, screw.stroke2}) {
    if (!stroke) continue;
    stroke->SetLocalScale({s, s, 1});
    if (special) stroke->SetLocalPosition({0, type.posScrew.y, 0});
  }
  if (rt::Transform* head = screw.imageScrew.get()) {
    head->SetLocalScale({type.scaleScrew.x, type.scaleScrew.y, head->localScale().z});
    head->SetLocalPosition({type.posScrew.x, type.posScrew.y, head->position().z});
  }
}

}  // namespace

void Screw::OnInit(Hole& owner) {
  hole = &owner;
  const PlayerRecord& record = game::Record();
  if (!record.isChallenge && !record.isSuperHard) ChangeScrewType();
}

void Screw::PullUp() {
  button->SetLocalPosition(positionButton + kLift);
  imageScrewPins->SetLocalPosition(kPinsLifted);
}

void Screw::PullDown() {
  button->SetLocalPosition(positionButton);
  imageScrewPins->SetLocalPosition({0, 0, 0});
}

void Screw::PullUpSlowly() {
  if (spriteScrew) spriteScrew->sortingOrder = kLiftingOrder;
  rt::TweenManager& tweens = engine().system<rt::TweenManager>();
  tweens.LocalMove(*button, positionButton + kLift, kMoveSeconds);
  tweens.LocalMove(*imageScrewPins, kPinsLifted, kMoveSeconds);
  // Counted on each animated lift, paused or not; the pause check below gates only sound and
  // vibration.
  if (LevelManager::Exists()) ++LevelManager::Ins().timeHit;
  if (!game::IsPauseGame()) {
    game::Sound(SOUND_TYPE::SCREW_INSERT);
    game::Vibrate();
  }
}

void Screw::PullDownSlowly() {
  if (spriteScrew) spriteScrew->sortingOrder = kLoweringOrder;
  rt::TweenManager& tweens = engine().system<rt::TweenManager>();
  // Both tweens share the delay so head and shaft stay together; they finish 0.38 s after the
  // call.
  tweens.LocalMove(*button, positionButton, kMoveSeconds).SetDelay(kLowerDelay);
  tweens.LocalMove(*imageScrewPins, {0, 0, 0}, kMoveSeconds).SetDelay(kLowerDelay);
}

void Screw::FlashingScrew() {
  if (flinker) flinker->SetEnabled(true);
}

void Screw::StopFlashingScrew() {
  if (!flinker) return;
  flinker->DisableFlinker();
  flinker->SetEnabled(false);
}

void Screw::ChangeScrewType() {
  // Without GamePlay there are no tables to read, so the present look stays.
  if (!GamePlay::Exists()) return;
  const GamePlay& play = GamePlay::Ins();
  const PlayerRecord& record = game::Record();
  // `screwCurrent` indexes whichever table this flag selects, so the two must change together.
  if (record.isScrewSpecial) {
    const auto& type = rt::CheckedAt(play.screwSpecicalTypes.screwSpecicalTypes, record.screwCurrent, "screwSpecicalTypes");
    Dress(*this, type, type.color, true);
  } else {
    const auto& type = rt::CheckedAt(play.screwTypes.screwTypes, record.screwCurrent, "screwTypes");
    Dress(*this, type, type.colorPins, false);
  }
}

}  // namespace boltfall
