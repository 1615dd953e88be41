#include "scenes/game_scene.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <stdexcept>

#include "boosters/booster_art.h"
#include "boosters/drill_templates.h"
#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "game/game_state.h"
#include "puzzle/board_art.h"
#include "puzzle/board_layers.h"
#include "puzzle/board_outlook.h"
#include "puzzle/board_skins.h"
#include "puzzle/cam_control.h"
#include "puzzle/game_play.h"
#include "puzzle/level_template.h"
#include "puzzle/popup_tutorial.h"
#include "runtime/physics/physics_world.h"
#include "runtime/render/art_image.h"
#include "runtime/render/particle_effect.h"
#include "runtime/render/sprite_renderer.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect_transform.h"
#include "runtime/ui/ui_text.h"
#include "save/data_manager.h"
#include "save/player_record.h"
#include "scenes/booster_screen.h"
#include "scenes/game_screen.h"
#include "scenes/loading_scene.h"
#include "scenes/meta_popups.h"
#include "screens/form_game.h"
#include "screens/ui_manager.h"
#include "screens/hide_ui.h"
#include "screens/popup_layer.h"
#include "screens/ui_kit_art.h"
#include "services/pool_controler.h"

namespace boltfall {

namespace {

constexpr int kScreenOrder = 0;
// Layout of the screen, reference pixels (1080 x 2340 canvas).
constexpr float kRescueFont = 56;  // reference pixels: the header fits the level label's room
constexpr float kCountSize = 220, kCountFromCentre = 0;
constexpr float kCaptionFromBottom = 330, kCaptionWidth = 900, kCaptionHeight = 150;
constexpr int kBackdropOrder = -100;
constexpr rt::Vec2 kBackdropSize{40, 60};  // world metres
const rt::Color kSkyTop = rt::Color::Rgb(0x2E4A7D), kSkyBottom = rt::Color::Rgb(0x18233F);
const rt::Color kInk = rt::Color(0.04f, 0.07f, 0.15f, 1);
const rt::Color kCountColor = rt::Color::Rgb(0xFF6B5B);

struct LevelLibrary {
  bool filled = false;
  LevelShelf lists[4];  // each level read when it is first played, hinted or previewed
  HintPicturesPtr allHints, allSuperHardHints;
  std::string storePageUrl;  // where the rating popup sends a happy player
};

rt::GameObject* AddUi(rt::Engine& engine, rt::GameObject* parent, const std::string& name) {
  rt::GameObject* go = engine.CreateObject(name, &parent->transform());
  go->AddComponent<rt::RectTransform>();
  return go;
}

rt::Text* AddLabel(rt::Engine& engine, rt::GameObject* parent, const std::string& name, const std::string& text,
                   float size, rt::Vec2 anchor, rt::Vec2 position, rt::Vec2 box) {
  rt::GameObject* go = AddUi(engine, parent, name);
  go->GetComponent<rt::RectTransform>()->Place(anchor, position, box);
  auto* label = go->AddComponent<rt::Text>(text, size);
  label->outlineWidth = size / 12;
  label->outlineColor = kInk;
  return label;
}

rt::SpritePtr Backdrop() {
  static const rt::SpritePtr sprite = [] {
    rt::ArtImage image(8, 256);
    image.Fill(rt::Shape::RoundedRect({0, 0, 8, 256}, 0), rt::Paint::Linear({0, 0}, {0, 256}, kSkyTop, kSkyBottom));
    return image.ToSprite("game_sky");
  }();
  return sprite;
}

rt::SpritePtr CaptionPanel() {
  static const rt::SpritePtr sprite = [] {
    rt::ArtImage image{int(kCaptionWidth), int(kCaptionHeight)};
    rt::Shape panel = rt::Shape::RoundedRect({6, 6, kCaptionWidth - 12, kCaptionHeight - 12}, 48);
    image.Shadow(panel, {0, 6}, 10, rt::Color(0, 0, 0, 0.35f));
    image.Fill(panel, rt::Paint::Linear({0, 6}, {0, kCaptionHeight}, rt::Color::Rgb(0xFFFFFF, 0.95f),
                                        rt::Color::Rgb(0xDCE6F2, 0.95f)));
    image.Rim(panel, 5, rt::Color::Rgb(0x7FA6F2));
    return image.ToSprite("caption_panel");
  }();
  return sprite;
}

void BuildTutorialPopup(rt::Engine& engine, FormGame& form, rt::GameObject& canvas) {
  rt::GameObject* panel = AddUi(engine, &canvas, "PopupTutorial");
  panel->GetComponent<rt::RectTransform>()->Place({0.5f, 0}, {0, kCaptionFromBottom}, {kCaptionWidth, kCaptionHeight});
  auto* image = panel->AddComponent<rt::Image>();
  image->sprite = CaptionPanel();
  image->raycastTarget = false;
  auto* popup = panel->AddComponent<PopupTutorial>();
  popup->popupGO = panel;
  for (int i = 0; i < 2; ++i) {
    rt::Text* text = AddLabel(engine, panel, i == 0 ? "TextPullUp" : "TextPullDown",
                              i == 0 ? "Tap a screw to lift it" : "Tap an empty hole to put it there", 58,
                              {0.5f, 0.5f}, {0, 0}, {kCaptionWidth - 60, kCaptionHeight});
    text->color = rt::Color::Rgb(0x23406E);
    text->outlineWidth = 0;
    (i == 0 ? popup->textPullUp : popup->textPullDown) = &text->gameObject();
  }
  popup->textPullDown->SetActive(false);
  panel->SetActive(false);
  form.popupTutorial = popup;
}

// The sky behind the board: a world sprite far larger than any view of it.
void BuildBackdrop(rt::Engine& engine) {
  auto* sky = engine.CreateObject("Backdrop")->AddComponent<rt::SpriteRenderer>(Backdrop(), kBackdropOrder);
  sky->drawSize = kBackdropSize;
}

BoosterButtonParts BoosterButton(const GameScreenParts::Booster& b) {
  return {b.button, b.quantityGO, b.quantityText, b.quantityAdd};
}

void BuildScreen(rt::Engine& engine, FormGame& form, LevelManager& manager, const LevelLibrary& library,
                 GameConfig* config) {
  rt::GameObject* canvas = engine.CreateObject("GameCanvas");
  canvas->AddComponent<rt::Canvas>()->sortingOrder = kScreenOrder;
  // The game screen's bars, buttons and popups; its level label is the normal level area's header.
  GameScreenParts parts = BuildGameScreen(engine, form, nullptr);
  BuildBoosters(engine, form, BoosterButton(parts.drill), BoosterButton(parts.screw), BoosterButton(parts.hint),
                *parts.popupCanvas, library.allHints, library.allSuperHardHints);
  if (config) SetChallengePreviews(*config, library.lists[int(puzzle::LevelList::Challenge)], engine.workInFrame());
  BuildMetaPopups(engine, form, *parts.popupCanvas, parts.screenCanvas,
                  {library.storePageUrl, int(library.lists[int(puzzle::LevelList::Normal)].size()),
                   config && config->isMkt});
  PopupLayer::StackAll(*parts.popupCanvas);
  // Testers hide the whole interface with the H key to look at the board alone.
  auto* hideUi = canvas->AddComponent<HideUI>();
  hideUi->key = rt::KeyFromChar('h');
  for (rt::GameObject* ui : {parts.screenCanvas, parts.popupCanvas})
    hideUi->allCgs.push_back(ui->AddComponent<rt::CanvasGroup>());
  form.levelHolder = &form.levelText->gameObject();
  // The rescue header takes the level label's place in the top bar.
  const rt::RectTransform& levelRect = *form.levelHolder->GetComponent<rt::RectTransform>();
  rt::Text* rescue = AddLabel(engine, &form.levelHolder->transform().parent()->gameObject(), "RescueText",
                              "SAVE THE FRIEND!", kRescueFont, levelRect.anchorMin, levelRect.anchoredPosition,
                              levelRect.sizeDelta);
  rescue->color = rt::Color::Rgb(0xFFD166);
  form.levelRescueHolder = &rescue->gameObject();
  rescue->gameObject().SetActive(false);

  rt::Text* count = AddLabel(engine, canvas, "CountText", "5", kCountSize, {0.5f, 0.5f}, {0, kCountFromCentre},
                             {600, kCountSize * 1.4f});
  count->color = kCountColor;
  count->outlineWidth = 14;
  count->gameObject().SetActive(false);
  manager.countText = count;

  // Only the first level shows the caption: built when its tutorial starts.
  form.popupTutorialPlace =
      &metascene::AddLazyPopup(form, *canvas, "PopupTutorial", &FormGame::popupTutorial, BuildTutorialPopup);
}

rt::ParticleEffect* BuildTapEffect(rt::Engine& engine) {
  auto* vfx = engine.CreateObject("TapEffect")->AddComponent<rt::ParticleEffect>();
  vfx->count = 10;
  vfx->minSpeed = 1.2f;
  vfx->maxSpeed = 2.6f;
  vfx->minLifetime = 0.25f;
  vfx->maxLifetime = 0.45f;
  vfx->gravity = 0;
  vfx->startSize = 0.16f;
  vfx->endSize = 0.02f;
  vfx->startColor = rt::Color::Rgb(0xFFF3B0);
  vfx->endColor = rt::Color::Rgb(0xFFB020, 0);
  vfx->sprite = SparkSprite();
  vfx->sortingOrder = 60;
  return vfx;
}

void BuildGameScene(rt::Engine& engine, const GameSceneSettings& settings, const LevelLibrary& library) {
  LoadingSceneSettings lasting{settings.catalogueFile};
  if (settings.checkShippedLists) lasting.checkedLevelsRoot = settings.levelsRoot;
  AddManagers(engine, lasting);
  ApplyBoardPhysics(engine.system<rt::PhysicsWorld>());
  engine.camera().backgroundColor = kSkyBottom;
  engine.camera().position = {0, 0, -10};

  BuildBackdrop(engine);
  UIManager* ui = AddUIManager(engine);
  engine.CreateObject("Pool")->AddComponent<PoolControler>();

  rt::GameObject* managers = engine.CreateObject("GameManagers");
  auto* manager = managers->AddComponent<LevelManager>();
  manager->levels = library.lists[int(puzzle::LevelList::Normal)];
  manager->levelsHard = library.lists[int(puzzle::LevelList::Hard)];
  manager->challengeLevels = library.lists[int(puzzle::LevelList::Challenge)];
  manager->superHardLevels = library.lists[int(puzzle::LevelList::SuperHard)];
  manager->forcedLevel = settings.forcedLevel;
  manager->victoryShortcut = settings.developmentBuild;

  auto* camControl = managers->AddComponent<CamControl>();
  camControl->cam = &engine.camera();

  auto* form = managers->AddComponent<FormGame>();
  form->camControl = camControl;
  ui->formGame = form;
  // Managers made by this build are not registered as instances before it ends.
  GameConfig* config = engine.FindObjectOfType<GameConfig>();
  BuildScreen(engine, *form, *manager, library, config);

  managers->AddComponent<BoardOutlook>();
  auto* play = managers->AddComponent<GamePlay>();
  play->ironLayerMask = LayerBit(kIronLayer);
  play->ironHoleLayerMask = LayerBit(kIronHoleLayer);
  play->screwLayerMask = LayerBit(kScrewLayer);
  play->holeLayerMask = LayerBit(kHoleLayer);
  play->lockLayerMask = LayerBit(kLockLayer);
  play->squareLayer = LayerBit(kSquareLayer);
  if (config) {
    play->screwTypes = MakeScrewTypes(*config);
    play->screwSpecicalTypes = MakeScrewSpecicalTypes(*config);
  }
  play->vfx = BuildTapEffect(engine);
  const DrillTemplates& drill = MakeDrillTemplates(engine);
  play->holePrefab = drill.hole;
  play->holeInSquarePrefab = drill.cutOut;
  form->gamePlay = play;
}

constexpr puzzle::LevelList kLevelLists[] = {puzzle::LevelList::Normal, puzzle::LevelList::Hard,
                                             puzzle::LevelList::Challenge, puzzle::LevelList::SuperHard};

const char* ListName(puzzle::LevelList list) {
  switch (list) {
    case puzzle::LevelList::Normal: return "levels";
    case puzzle::LevelList::Hard: return "levelsHard";
    case puzzle::LevelList::Challenge: return "challengeLevels";
    case puzzle::LevelList::SuperHard: return "superHardLevels";
  }
  return "levels";
}

// The lists counted once (the files are read one by one as they are played); a missing folder is
// an empty list here, the launch check names it.
void FillLibrary(LevelLibrary& library, const GameSceneSettings& settings) {
  for (puzzle::LevelList list : kLevelLists)
    if (std::filesystem::is_directory(std::filesystem::path(settings.levelsRoot) / puzzle::LevelListFolder(list)))
      library.lists[int(list)] = LevelShelf::FromFolder(ListName(list), settings.levelsRoot, list);
  const LevelShelf& normal = library.lists[int(puzzle::LevelList::Normal)];
  const LevelShelf& superHard = library.lists[int(puzzle::LevelList::SuperHard)];
  if (!normal.empty()) library.allHints = std::make_shared<HintPictures>("allHints", normal);
  if (!superHard.empty()) library.allSuperHardHints = std::make_shared<HintPictures>("allSuperHardHints", superHard);
  if (settings.forcedLevel) {
    const LevelShelf& list = library.lists[int(settings.forcedLevel->list)];
    if (settings.forcedLevel->index >= int(list.size()))
      throw std::invalid_argument("--level: the list has " + std::to_string(list.size()) + " levels");
  }
  library.filled = true;
}

// The biggest pictures every Game scene shows, drawn on a worker during the Loading scene so the
// first build does not stall a frame for them. Dropping it stops the worker after the picture in
// hand.
struct ArtAhead {
  std::atomic<bool> stop{false};
  std::future<void> done;  // last: waited for after `stop` is set
  void Start() {
    done = std::async(std::launch::async, [this] {
      // Small pictures first: a quit waits for the one being drawn, not for the rest.
      for (int icon = 0; icon <= int(kit::Icon::Play); ++icon) {
        if (stop) return;
        kit::IconSprite(kit::Icon(icon));
      }
      if (stop) return;
      TutArrowSprite();
      if (stop) return;
      DrawGamePopupArt();
    });
  }
  ~ArtAhead() { stop = true; }
};

}  // namespace

constexpr size_t kMaxLevelDigits = 6;  // keeps the number in int range

LevelChoice ParseLevelChoice(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) throw std::invalid_argument("--level wants LIST/NUMBER, e.g. normal/003");
  const std::string folder = text.substr(0, slash), number = text.substr(slash + 1);
  LevelChoice choice;
  bool known = false;
  for (puzzle::LevelList list : {puzzle::LevelList::Normal, puzzle::LevelList::Hard, puzzle::LevelList::Challenge,
                                 puzzle::LevelList::SuperHard})
    if (folder == puzzle::LevelListFolder(list)) choice.list = list, known = true;
  if (!known) throw std::invalid_argument("--level: no level list \"" + folder + "\"");
  // Any length the lists may reach; the count of the list is checked when it is known.
  if (number.empty() || number.size() > kMaxLevelDigits || number.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(number) < 1)
    throw std::invalid_argument("--level: \"" + number + "\" is not a level number from 001");
  choice.index = std::stoi(number) - 1;
  return choice;
}

void RegisterGameScene(rt::Engine& engine, const GameSceneSettings& settings) {
  auto library = std::make_shared<LevelLibrary>();
  if (!settings.storeFile.empty()) library->storePageUrl = LoadStoreSettings(settings.storeFile).PageUrl();
  // Started once the first frame is out (a task the first frame posts runs at the second): the
  // loading screen shows without the worker beside it, and a launch that quits at once does not
  // wait for pictures it never shows. A level played directly has no Loading scene to hide the
  // drawing behind, so there the worker starts at once and the first Game scene waits for it
  // (otherwise its first popup would draw them in a frame of its own).
  auto art = std::make_shared<ArtAhead>();
  if (settings.forcedLevel)
    art->Start();
  else
    engine.PostToMainThread([&engine, art] { engine.PostToMainThread([art] { art->Start(); }); });
  engine.scenes().Register(SceneName(Scene::Game), [settings, library, art](rt::Engine& e) {
    if (art->done.valid()) art->done.get();  // done by now after a Loading scene
    if (!library->filled) FillLibrary(*library, settings);
    BuildGameScene(e, settings, *library);
  });
}

}  // namespace boltfall
