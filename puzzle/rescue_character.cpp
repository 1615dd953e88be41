/*
 * Assembles the rescue pieces under a level's root: a character with body, two faces and a cage,
 * then one chain and one trigger key per data entry. The moods are computed from time rather than
 * stored as frames, and they find their parts by child path, so the names created in BuildRescue
 * must match those looked up in Pose. The Level receives the animation player and the keys, and
 * each key receives its own chain.
 */
#include "puzzle/rescue_character.h"

#include <cmath>
#include <string>

#include "puzzle/board_art.h"
#include "puzzle/board_layers.h"
#include "puzzle/board_templates.h"
#include "puzzle/level.h"
#include "puzzle/rescue_key.h"
#include "runtime/anim/animation_player.h"
#include "runtime/physics/physics_colliders.h"
#include "runtime/render/sprite_renderer.h"

namespace boltfall {

namespace {

constexpr int kCharacterOrder = 30;
constexpr int kCageOrder = 31;
constexpr int kChainOrder = 32;

// A pose of the character: which face shows, how high it hops (metres) and how far it leans
// (degrees), as functions of the time into the pass.
rt::Animation Pose(const char* name, float seconds, bool happy, float hop, float lean) {
  rt::Animation anim;
  anim.name = name;
  anim.duration = seconds;
  anim.pose = [happy, hop, lean, seconds](rt::GameObject& root, float t) {
    // One full sine turn per pass, so hop and lean are back at zero at the end and a loop joins
    // without a jump. For "happy", t = 0.125 of 0.5 s gives a quarter turn: hop 0.18, lean 6
    // degrees.
    const float phase = t / seconds * 2 * rt::kPi;
    if (rt::Transform* body = root.transform().Find("Body")) {
      body->SetLocalPosition({0, hop * std::abs(std::sin(phase)), 0});
      body->SetLocalRotation(lean * std::sin(phase));
    }
    if (rt::Transform* face = root.transform().Find("Body/HappyFace")) face->gameObject().SetActive(happy);
    if (rt::Transform* face = root.transform().Find("Body/SadFace")) face->gameObject().SetActive(!happy);
  };
  return anim;
}

}  // namespace

void BuildRescue(rt::GameObject& root, Level& level, const puzzle::RescueData& data) {
  rt::GameObject* character = root.CreateChild("Rescue");
  character->transform().SetLocalPosition(data.character);
  character->transform().SetLocalScale({data.characterScale, data.characterScale, 1});
  rt::GameObject* body = character->CreateChild("Body");
  rt::GameObject* happyFace = body->CreateChild("HappyFace");
  rt::GameObject* sadFace = body->CreateChild("SadFace");
  happyFace->transform().SetLocalPosition({0, 0.02f, 0});
  sadFace->transform().SetLocalPosition({0, 0.02f, 0});
  rt::GameObject* cage = character->CreateChild("Cage");
  cage->AddComponent<RescueLock>();
  body->AddComponent<rt::SpriteRenderer>(CharacterBodySprite(), kCharacterOrder);
  happyFace->AddComponent<rt::SpriteRenderer>(CharacterFaceSprite(true), kCharacterOrder + 1);
  sadFace->AddComponent<rt::SpriteRenderer>(CharacterFaceSprite(false), kCharacterOrder + 1);
  cage->AddComponent<rt::SpriteRenderer>(CageSprite(), kCageOrder);
  auto* anim = character->AddComponent<rt::AnimationPlayer>();
  anim->AddAnimation(Pose("happy", 0.5f, true, 0.18f, 6));
  anim->AddAnimation(Pose("happy_loop", 0.6f, true, 0.12f, 4));
  anim->AddAnimation(Pose("sad_loop", 2.f, false, 0.f, 3));
  anim->SetAnimation(0, "sad_loop", true);
  level.rescueAnim = anim;

  for (size_t i = 0; i < data.keys.size(); ++i) {
    const puzzle::RescueKeyData& keyData = data.keys[i];
    // Chains and keys hang on the root, not on the character, so characterScale does not resize
    // them and their positions are in the root's coordinates.
    rt::GameObject* chain = root.CreateChild("Chain " + std::to_string(i));
    chain->transform().SetLocalPosition(keyData.chain);
    chain->AddComponent<rt::SpriteRenderer>(ChainSprite(), kChainOrder);

    rt::GameObject* key = root.CreateChild("RescueKey " + std::to_string(i));
    key->SetLayer(kTriggerLayer);
    key->transform().SetLocalPosition(keyData.area.center);
    auto* box = key->AddComponent<rt::BoxCollider2D>();
    box->SetSize(keyData.area.size);
    box->SetTrigger(true);
    auto* rescueKey = key->AddComponent<RescueKey>();
    // A key without a chain ignores plates, so this link has to be set before play.
    rescueKey->chain = chain;
    level.rescueKeys.push_back(rescueKey);
    key->AddComponent<rt::SpriteRenderer>(KeySprite(), kKeyOrder);
  }
}

}  // namespace boltfall
