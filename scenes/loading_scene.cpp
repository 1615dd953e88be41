/*
 * Builds the Loading scene in code: the managers that outlive it, the fade and input-blocking
 * layers, and a loading screen whose pictures are drawn from shapes. Registering stores a builder
 * that runs at each load and goes in that order, because the screen's form is hooked into the
 * UIManager made just before it. The pictures pass through one shared future: a worker may fill it
 * early, and the build takes them from it or draws them itself. The sound bank comes later still,
 * after the first frames, so the sound manager starts without one.
 */
#include "scenes/loading_scene.h"

#include <future>

#include "catalogue/game_config.h"
#include "catalogue/game_config_file.h"
#include "game/game_manager.h"
#include "game/game_state.h"
#include "game/sound_manager.h"
#include "game/vibration_manager.h"
#include "runtime/core/ref.h"
#include "runtime/render/art_image.h"
#include "runtime/render/material.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_canvas_group.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect_transform.h"
#include "runtime/ui/ui_text.h"
#include "runtime/io/prefs.h"
#include "save/data_manager.h"
#include "scenes/sdk_managers.h"
#include "scenes/shipped_lists_check.h"
#include "screens/form_loading.h"
#include "screens/ui_manager.h"
#include "services/scroll_tex.h"
#include "services/sound_bank.h"

namespace boltfall {

namespace {

// Canvas sorting: screens, then the fade over them, then the input blocker over everything.
constexpr int kLoadingOrder = 0;
// The game screen's own layers end at 200 (kFlyingCoinOrder), so the fade covers popups and flying
// coins too. A new layer that should fade with the rest has to stay below 900.
constexpr int kFadeOrder = 900;
constexpr int kBlockerOrder = 1000;
// Loading screen layout, reference pixels (1080 x 2340 canvas).
constexpr float kLogoSize = 300;
constexpr float kLogoFromCentre = 330;
constexpr float kTitleFromCentre = 60;
constexpr float kBarWidth = 760, kBarHeight = 64, kBarFromCentre = -420, kBarInset = 10;
constexpr float kCaptionFromCentre = -500;
constexpr float kNoticeFromCentre = -640, kNoticeLine = 60;  // the unsaved-progress notice
constexpr float kMusicVolume = 0.55f;  // of full scale, under the effects
// The faint screw heads drifting over the sky: one tile's size, and its drift per second in tiles.
constexpr float kPatternTile = 180;
constexpr rt::Vec2 kPatternDrift{0.06f, 0.1f};

const rt::Color kLoadingSkyTop = rt::Color::Rgb(0x2E4A7D), kLoadingSkyBottom = rt::Color::Rgb(0x18233F);
const rt::Color kBarTrack = rt::Color::Rgb(0x0E1629), kBarFillFrom = rt::Color::Rgb(0xFFD166),
                kBarFillTo = rt::Color::Rgb(0xF4A23B);
const rt::Color kHeadLight = rt::Color::Rgb(0xF1F4F8), kHeadDark = rt::Color::Rgb(0x9AA6B6),
                kSlot = rt::Color::Rgb(0x3B4657);
const rt::Color kShadow{0, 0, 0, 0.35f};

// Eight pixels are wide enough because the colour changes only from top to bottom and the caller
// stretches the sprite over the whole canvas. The zero corner radius keeps the corners square, so
// no gap shows at the screen's corners.
rt::SpritePtr GradientSprite(const char* name, rt::Color top, rt::Color bottom) {
  rt::ArtImage image(8, 256);
  image.Fill(rt::Shape::RoundedRect({0, 0, 8, 256}, 0), rt::Paint::Linear({0, 0}, {0, 256}, top, bottom));
  return image.ToSprite(name);
}

// A big screw head with a cross recess: the game's emblem.
rt::SpritePtr LogoSprite() {
  // For a size of 300 the centre is 150 and the radius 120, which leaves 30 pixels on each side
  // for the shadow, drawn first so that the head covers all but its edge.
  const float size = kLogoSize, c = size / 2, r = size * 0.4f;
  rt::ArtImage image(static_cast<int>(size), static_cast<int>(size));
  rt::Shape head = rt::Shape::Circle({c, c}, r);
  image.Shadow(head, {0, 10}, 16, kShadow);
  image.Fill(head, rt::Paint::Radial({c - r * 0.3f, c - r * 0.35f}, r * 1.5f, kHeadLight, kHeadDark));
  image.Highlight(head, 8, 16, rt::Color(1, 1, 1, 0.5f));
  image.Rim(head, 6, rt::Color(0, 0, 0, 0.22f));
  const float arm = r * 0.55f, thick = r * 0.13f;
  image.Fill(rt::Shape::Capsule({c - arm, c}, {c + arm, c}, thick), kSlot);
  image.Fill(rt::Shape::Capsule({c, c - arm}, {c, c + arm}, thick), kSlot);
  return image.ToSprite("loading_logo");
}

rt::SpritePtr BarSprite(const char* name, float w, float h, const rt::Paint& paint, bool rim) {
  rt::ArtImage image(static_cast<int>(w), static_cast<int>(h));
  rt::Shape bar = rt::Shape::RoundedRect({0, 0, w, h}, h / 2);
  image.Fill(bar, paint);
  if (rim) image.Rim(bar, 3, rt::Color(1, 1, 1, 0.18f));
  else image.Highlight(bar, 4, 6, rt::Color(1, 1, 1, 0.45f));
  return image.ToSprite(name);
}

// One tile of the sky's pattern: two faint slotted screw heads, set off from each other.
rt::SpritePtr PatternSprite() {
  // The heads sit at (45, 45) and (135, 135) in a 180-pixel tile with a radius of 21.6, so neither
  // reaches an edge and the tile repeats without a visible seam. Larger heads or other centres
  // must keep that margin.
  const float t = kPatternTile, r = t * 0.12f;
  rt::ArtImage image(static_cast<int>(t), static_cast<int>(t));
  for (rt::Vec2 c : {rt::Vec2{t * 0.25f, t * 0.25f}, rt::Vec2{t * 0.75f, t * 0.75f}}) {
    image.Fill(rt::Shape::Circle(c, r), rt::Color(1, 1, 1, 0.07f));
    image.Fill(rt::Shape::Capsule(c - rt::Vec2(r * 0.6f, r * 0.25f), c + rt::Vec2(r * 0.6f, r * 0.25f), r * 0.14f),
               rt::Color(0, 0, 0, 0.08f));
  }
  return image.ToSprite("loading_pattern");
}

struct LoadingArt {
  rt::SpritePtr sky, pattern, logo, track, fill;
};

// May run on a worker, so it works only from constants and images of its own and touches no scene
// object. The values are listed in the field order of LoadingArt; swapping two would still compile
// and show the wrong picture.
LoadingArt DrawLoadingArt() {
  const float fillW = kBarWidth - 2 * kBarInset, fillH = kBarHeight - 2 * kBarInset;
  return {GradientSprite("loading_sky", kLoadingSkyTop, kLoadingSkyBottom), PatternSprite(), LogoSprite(),
          BarSprite("loading_track", kBarWidth, kBarHeight, kBarTrack, true),
          BarSprite("loading_fill", fillW, fillH, rt::Paint::Linear({0, 0}, {fillW, 0}, kBarFillFrom, kBarFillTo), false)};
}

// A default-made future is not valid(), which is how the other functions tell that no drawing was
// started. Since std::async fills it, a result nobody takes is waited for when this static is
// destroyed at exit.
std::future<LoadingArt>& LoadingArtAhead() {
  static std::future<LoadingArt> ahead;
  return ahead;
}

// get() waits if the worker is still drawing and passes on an exception it threw. It also leaves
// the future invalid, so a later load of the scene draws its pictures on the calling thread.
LoadingArt TakeLoadingArt() {
  std::future<LoadingArt>& ahead = LoadingArtAhead();
  return ahead.valid() ? ahead.get() : DrawLoadingArt();
}

rt::GameObject* AddLoadingCanvas(rt::Engine& engine, const char* name, int order) {
  rt::GameObject* go = engine.CreateObject(name);
  go->AddComponent<rt::Canvas>()->sortingOrder = order;
  return go;
}

rt::GameObject* AddImage(rt::Engine& engine, rt::GameObject* parent, const char* name, rt::SpritePtr sprite,
                         rt::Color color = rt::Color::White()) {
  rt::GameObject* go = engine.CreateObject(name, &parent->transform());
  go->AddComponent<rt::RectTransform>();
  auto* image = go->AddComponent<rt::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return go;
}

void AddLabel(rt::Engine& engine, rt::GameObject* parent, const char* text, float size, float fromCentre,
              float outline) {
  rt::GameObject* go = engine.CreateObject(text, &parent->transform());
  go->AddComponent<rt::RectTransform>()->Place({0.5f, 0.5f}, {0, fromCentre}, {1000, size * 1.6f});
  auto* label = go->AddComponent<rt::Text>(text, size);
  label->outlineWidth = outline;
  label->outlineColor = rt::Color(0.04f, 0.07f, 0.15f, 1);
}

}  // namespace

// The scene's UIManager with its fade panel and input blocker.
UIManager* AddUIManager(rt::Engine& engine) {
  rt::GameObject* fadeCanvas = AddLoadingCanvas(engine, "FadeCanvas", kFadeOrder);
  rt::GameObject* fade = AddImage(engine, fadeCanvas, "FadePanel", nullptr, rt::Color(0.02f, 0.03f, 0.06f, 1));
  fade->GetComponent<rt::RectTransform>()->Stretch();
  fade->GetComponent<rt::Image>()->raycastTarget = true;  // no taps through a covered screen
  auto* group = fade->AddComponent<rt::CanvasGroup>();
  // Both panels start inactive. Left active, this opaque one would hide the screen and the clear
  // blocker would take taps without being seen.
  fade->SetActive(false);

  rt::GameObject* blockCanvas = AddLoadingCanvas(engine, "BlockCanvas", kBlockerOrder);
  rt::GameObject* blocker = AddImage(engine, blockCanvas, "BlockInput", nullptr, rt::Color::Clear());
  blocker->GetComponent<rt::RectTransform>()->Stretch();
  blocker->GetComponent<rt::Image>()->raycastTarget = true;
  blocker->SetActive(false);

  auto* ui = engine.CreateObject("UIManager")->AddComponent<UIManager>();
  ui->fadePanel = group;
  ui->objBlockInput = blocker;
  return ui;
}

namespace {

void AddSoundManager(rt::Engine& engine, rt::GameObject* managers) {
  auto* sound = managers->AddComponent<SoundManager>();
  sound->backgroundMusic = std::make_shared<rt::AudioSource>(engine.services().audio);
  sound->backgroundMusic->loop = true;
  sound->backgroundMusic->volume = kMusicVolume;
  sound->soundFx = std::make_shared<rt::AudioSource>(engine.services().audio);
  // Synthesised once per process on a worker, started once the first frame is out (a task the
  // first frame posts runs at the second), so the worker does not compete with it; the clips are
  // shared, immutable.
  engine.PostToMainThread([&engine, manager = rt::Ref<SoundManager>(sound)] {
    engine.PostToMainThread([manager] {
      // The static is built the first time this runs and then shared by later sound managers in
      // the process. The Ref tests false if the manager was destroyed while the task waited, and
      // the bank is then left unassigned.
      static const auto bank = std::make_shared<const SoundBank>();
      if (manager) manager->bank = bank;
    });
  });
}

}  // namespace

// The managers that live for the whole run; the launch sequence (GameManager) comes first.
void AddManagers(rt::Engine& engine, const LoadingSceneSettings& settings) {
  // DataManager stands for the whole set: they are made in one go, on an object that survives
  // scene changes.
  if (DataManager::Exists()) return;  // kept from an earlier load of this scene
  rt::GameObject* managers = engine.CreateObject("Managers");
  engine.DontDestroyOnLoad(managers);
  managers->AddComponent<GameManager>()->bounds = settings.levelBounds;
  managers->AddComponent<DataManager>();
  GameConfig* catalogue = managers->AddComponent<GameConfig>();
  LoadCatalogueFile(*catalogue, settings.catalogueFile);
  // A list too short for what the catalogue offers stops here, not in the middle of a session.
  if (!settings.checkedLevelsRoot.empty()) CheckShippedLists(settings.checkedLevelsRoot, *catalogue, settings.catalogueFile);
  AddSoundManager(engine, managers);
  managers->AddComponent<VibrationManager>();
  if (!settings.configDir.empty()) AddSdkManagers(engine, *managers, settings.configDir);
}

namespace {

void BuildLoadingScreen(rt::Engine& engine, UIManager& ui, float loadDuration) {
  LoadingArt art = TakeLoadingArt();
  rt::GameObject* canvas = AddLoadingCanvas(engine, "LoadingCanvas", kLoadingOrder);
  AddImage(engine, canvas, "Background", std::move(art.sky))->GetComponent<rt::RectTransform>()->Stretch();
  rt::GameObject* pattern = AddImage(engine, canvas, "Pattern", std::move(art.pattern));
  pattern->GetComponent<rt::RectTransform>()->Stretch();
  auto* patternImage = pattern->GetComponent<rt::Image>();
  patternImage->material = std::make_shared<rt::Material>("loading_pattern");
  // 1080 / 180 gives 6 tiles across and 2340 / 180 gives 13 down, so the heads keep their shape.
  // The material is made new for this image, so scrolling it moves nothing else.
  patternImage->material->mainTextureScale = {1080 / kPatternTile, 2340 / kPatternTile};  // tiles across the canvas
  auto* drift = pattern->AddComponent<ScrollTex>();
  drift->img = patternImage;
  drift->speed = kPatternDrift;
  AddImage(engine, canvas, "Logo", std::move(art.logo))
      ->GetComponent<rt::RectTransform>()
      ->Place({0.5f, 0.5f}, {0, kLogoFromCentre}, {kLogoSize, kLogoSize});
  AddLabel(engine, canvas, "BOLTFALL", 132, kTitleFromCentre, 8);

  rt::GameObject* track = AddImage(engine, canvas, "LoadingBar", std::move(art.track));
  track->GetComponent<rt::RectTransform>()->Place({0.5f, 0.5f}, {0, kBarFromCentre}, {kBarWidth, kBarHeight});
  // This gives 740 x 44 and must match the size used in DrawLoadingArt, or the fill's round ends
  // are stretched.
  const float fillW = kBarWidth - 2 * kBarInset, fillH = kBarHeight - 2 * kBarInset;
  rt::GameObject* fill = AddImage(engine, track, "Fill", std::move(art.fill));
  // Pivot on the left end so the horizontal scale grows the bar rightwards.
  fill->GetComponent<rt::RectTransform>()->Place({0, 0.5f}, {kBarInset, 0}, {fillW, fillH}, {0, 0.5f});
  // Zero width hides the fill until it is scaled up; the form therefore gets the transform, not
  // the image.
  fill->transform().SetLocalScale({0, 1, 1});
  AddLabel(engine, canvas, "Loading...", 52, kCaptionFromCentre, 0);
  // The store could not be used (see the log): the player should know before playing.
  if (engine.services().prefs && !engine.services().prefs->NotKeptReason().empty()) {
    AddLabel(engine, canvas, "Progress will not be saved this time", 40, kNoticeFromCentre, 0);
    AddLabel(engine, canvas, "(the player data folder cannot be written)", 32, kNoticeFromCentre - kNoticeLine, 0);
  }

  auto* form = canvas->AddComponent<FormLoading>();
  form->loadDuration = loadDuration;
  form->fillImage = &fill->transform();
  ui.formLoading = form;
}

}  // namespace

// A second call while the first result waits does nothing. std::launch::async forces a thread; the
// default policy could put the drawing off until get() and gain nothing.
void DrawLoadingArtAhead() {
  std::future<LoadingArt>& ahead = LoadingArtAhead();
  if (!ahead.valid()) ahead = std::async(std::launch::async, DrawLoadingArt);
}

// The settings are copied into the builder, because it runs at each load, possibly after the
// caller's object is gone.
void RegisterLoadingScene(rt::Engine& engine, const LoadingSceneSettings& settings) {
  engine.scenes().Register(SceneName(Scene::Loading), [settings](rt::Engine& e) {
    AddManagers(e, settings);
    UIManager* ui = AddUIManager(e);
    BuildLoadingScreen(e, *ui, settings.loadDuration);
  });
}

}  // namespace boltfall
