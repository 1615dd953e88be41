#include "puzzle/level_template.h"

#include <memory>

#include "puzzle/board_art.h"
#include "puzzle/board_layers.h"
#include "puzzle/board_templates.h"
#include "puzzle/flinker.h"
#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/key.h"
#include "puzzle/level.h"
#include "puzzle/level_geometry.h"
#include "puzzle/range_check_iron.h"
#include "puzzle/rescue_character.h"
#include "puzzle/tutorial.h"
#include "runtime/physics/physics_colliders.h"
#include "runtime/physics/physics_hinge_joint.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/render/sprite_renderer.h"

namespace boltfall {

namespace {

// Metres around a hole centre that a tap finds it: half the closest spacing of holes, so tap
// areas never overlap.
constexpr float kHoleTapRadius = 0.25f;
constexpr int kBoardOrder = 0;
constexpr int kBoardGlowOrder = 1;
constexpr int kHoleOrder = 2;
// The plate hole of the top layer must not tie with the screw shaft: ties draw the later object
// on top, and plate holes are made after the screws.
static_assert(puzzle::kMaxLayer * 2 + 4 < kShaftOrder, "plates must draw under the screws");

// The board's glow, drawn the first time it shows: few levels flash the board, and every
// outlined board needs a glow of its own, as large as the board's picture.
class BoardGlow : public rt::Component {
 public:
  puzzle::BoardData board;

  void OnEnable() override {
    auto* rend = gameObject().GetComponent<rt::SpriteRenderer>();
    if (rend && !rend->sprite) rend->sprite = BoardGlowSprite(board);
  }
};

void BuildBoard(rt::GameObject& root, Level& level, const puzzle::BoardData& board) {
  rt::GameObject* square = root.CreateChild("Square");
  square->SetLayer(kSquareLayer);
  level.square = &square->transform();
  level.squareRend = square->AddComponent<rt::SpriteRenderer>(BoardSprite(DefaultBoardLook(), board), kBoardOrder);
  // The panel's area, which the drill asks whether a new hole lies on the board.
  if (board.outline.empty()) {
    square->AddComponent<rt::BoxCollider2D>()->SetSize({board.width, board.height});
  } else {
    square->AddComponent<rt::PolygonCollider2D>()->SetPoints(puzzle::BoardOutline(board));
  }

  auto* flinker = square->AddComponent<Flinker>();
  rt::GameObject* glow = square->CreateChild("Glow");
  auto* glowRend = glow->AddComponent<rt::SpriteRenderer>(nullptr, kBoardGlowOrder);
  glow->AddComponent<BoardGlow>()->board = board;
  glowRend->color = flinker->originalColor;
  glow->SetActive(false);
  flinker->spr1 = glowRend;
  flinker->SetEnabled(false);
}

void BuildHole(rt::GameObject& root, Level& level, const puzzle::HoleData& data, int index) {
  rt::GameObject* go = root.CreateChild("Hole " + std::to_string(index));
  go->SetLayer(kHoleBodyLayer);
  go->transform().SetLocalPosition(data.position);
  auto* hole = go->AddComponent<Hole>();
  hole->hasScrew = data.hasScrew;
  hole->hasLock = data.hasLock;
  hole->hasAdsHole = data.hasAdsHole;
  auto* rb = go->AddComponent<rt::Rigidbody2D>();
  rb->SetBodyType(rt::RigidbodyType2D::Static);
  hole->rb = rb;
  auto* body = go->AddComponent<rt::CircleCollider2D>();
  body->SetRadius(puzzle::kHoleRadius);
  hole->collider = body;
  hole->holeRend = go->AddComponent<rt::SpriteRenderer>(HoleSprite(), kHoleOrder);
  hole->holeRend->material = HoleMaterial(DefaultHoleLook());

  rt::GameObject* range = go->CreateChild("Range");
  range->SetLayer(kHoleLayer);
  auto* tap = range->AddComponent<rt::CircleCollider2D>();
  tap->SetRadius(kHoleTapRadius);
  tap->SetTrigger(true);
  range->AddComponent<CollideRange>()->thisHole = hole;
  level.holes.push_back(hole);
}

void BuildPlate(rt::GameObject& root, Level& level, const puzzle::PlateData& data, int index) {
  rt::GameObject* go = root.CreateChild("Iron " + std::to_string(index));
  go->SetLayer(kIronLayer);
  go->tag = "Iron";
  rt::Transform& t = go->transform();
  t.SetLocalPosition(data.position);
  t.SetLocalRotation(data.rotation);
  t.SetLocalScale({data.scale.x, data.scale.y, 1});

  auto* iron = go->AddComponent<Iron>();
  iron->layer = data.layer;
  auto* rb = go->AddComponent<rt::Rigidbody2D>();
  rb->SetBodyType(rt::RigidbodyType2D::Static);
  iron->rb = rb;
  // The outline in the plate's own unscaled coordinates: the node's scale applies it.
  std::vector<rt::Vec2> points;
  const puzzle::Polygon outline = puzzle::PlateOutline(data);
  for (rt::Vec2 p : outline) points.push_back({p.x / data.scale.x, p.y / data.scale.y});
  const rt::Vec2 centroid = puzzle::Centroid(outline);
  iron->centreOfMass = {centroid.x / data.scale.x, centroid.y / data.scale.y};
  go->AddComponent<rt::PolygonCollider2D>()->SetPoints(points);
  auto* hinge = go->AddComponent<rt::HingeJoint2D>();
  hinge->SetEnabled(false);
  iron->hinge = hinge;

  const rt::Vec3 unscale{1 / data.scale.x, 1 / data.scale.y, 1};
  rt::GameObject* bodyArt = go->CreateChild("Body");
  bodyArt->transform().SetLocalScale(unscale);
  iron->allRends.push_back(bodyArt->AddComponent<rt::SpriteRenderer>(PlateSprite(data), data.layer * 2 + 3));

  for (size_t i = 0; i < data.holes.size(); ++i) {
    rt::GameObject* mark = go->CreateChild("PlateHole " + std::to_string(i));
    mark->SetLayer(kIronHoleLayer);
    mark->transform().SetLocalPosition(data.holes[i]);
    mark->transform().SetLocalScale(unscale);
    auto* c = mark->AddComponent<rt::CircleCollider2D>();
    c->SetRadius(puzzle::kPlateHoleRadius);
    c->SetTrigger(true);
    c->SetDensity(0);
  }
  level.irons.push_back(iron);
}

rt::GameObject* AddTrigger(rt::GameObject& root, const std::string& name, const puzzle::AreaData& area) {
  rt::GameObject* go = root.CreateChild(name);
  go->SetLayer(kTriggerLayer);
  go->transform().SetLocalPosition(area.center);
  auto* box = go->AddComponent<rt::BoxCollider2D>();
  box->SetSize(area.size);
  box->SetTrigger(true);
  return go;
}

}  // namespace

std::string LevelTemplateFolder(puzzle::LevelList list) { return std::string("Levels/") + puzzle::LevelListFolder(list); }

void BuildLevel(rt::GameObject& root, const puzzle::LevelData& data, bool withTutorial) {
  auto* level = root.AddComponent<Level>();
  level->data = std::make_shared<const puzzle::LevelData>(data);
  level->numberIron = data.numberIron;
  level->superHardTime = data.superHardTime;
  level->isRescue = data.isRescue;
  level->targetRescue = data.targetRescue();
  // The template itself keeps the level's values only: its pieces, their colliders and pictures
  // are built when it is copied, so that a launch does not build every level of every list.
  if (root.isAsset()) return;
  level->holeInIron = BoardTemplates(root.engine()).holeInIron;
  level->currentBackMaterial = HoleMaterial(DefaultHoleLook());

  DrawLevelSprites(DefaultBoardLook(), data.board, data.plates);
  BuildBoard(root, *level, data.board);
  for (size_t i = 0; i < data.holes.size(); ++i) BuildHole(root, *level, data.holes[i], int(i));
  for (size_t i = 0; i < data.plates.size(); ++i) BuildPlate(root, *level, data.plates[i], int(i));

  rt::GameObject* counting = AddTrigger(root, "RangeCheckIron", data.countingTrigger);
  counting->AddComponent<RangeCheckIron>()->level = level;

  for (size_t i = 0; i < data.keys.size(); ++i) {
    rt::GameObject* go = AddTrigger(root, "Key " + std::to_string(i), data.keys[i].area);
    auto* key = go->AddComponent<Key>();
    key->hole = level->holes.at(size_t(data.keys[i].hole));
    go->AddComponent<rt::SpriteRenderer>(KeySprite(), kKeyOrder);
    level->keys.push_back(key);
  }
  if (data.isRescue) BuildRescue(root, *level, data.rescue);
  if (withTutorial) {
    auto* tutorial = root.AddComponent<Tutorial>();
    tutorial->level = level;
    tutorial->arrowTutorial = BoardTemplates(root.engine()).arrowTutorial;
    tutorial->strokeHole = BoardTemplates(root.engine()).strokeHole;
  }
}

rt::Ref<Level> CreateLevelTemplate(rt::Engine& engine, puzzle::LevelList list, int index,
                                   std::shared_ptr<const puzzle::LevelData> level) {
  // The first normal level teaches the move.
  const bool tutorial = list == puzzle::LevelList::Normal && index == 0;
  const std::string name = "Level " + level->source;
  rt::GameObject* tmpl = engine.CreateTemplate(
      name, [level = std::move(level), tutorial](rt::GameObject& root) { BuildLevel(root, *level, tutorial); },
      LevelTemplateFolder(list));
  return tmpl->GetComponent<Level>();
}

}  // namespace boltfall
