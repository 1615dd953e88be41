/*
 * Steps the game in-process for end-to-end tests, frame by frame, turning waits, taps and recorded
 * moves into pointer input. Waiting, tapping and playing all rest on RunUntil, which alternates a
 * check with Frame. ButtonPoint finds a screen point that really hits a button, TapAt queues the
 * press there and keeps the point in release_, and the next Frame queues the matching release.
 * Game state is read from process-wide managers, which exist only once the game has created them.
 * The helpers at the end supply data folders, level data and environment variables.
 */
#include "tests/e2e/game_session.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "ads/ads_settings.h"
#include "app/headless_game.h"
#include "platform/headless/frame_time_log.h"
#include "puzzle/solution_player.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_canvas_group.h"
#include "runtime/ui/ui_event_system.h"
#include "runtime/ui/ui_rect_transform.h"
#include "save/data_manager.h"
#include "screens/ui_manager.h"
#include "sdk/ad_views.h"

namespace boltfall::e2e {

namespace {

// Whether the button's object and its ancestors carry the path's names, in order, up the tree.
bool OnPath(const rt::Button& button, const ButtonPath& path) {
  // The empty test comes first because back() and size() - 1 below need at least one name.
  if (path.empty() || button.gameObject().name != path.back()) return false;
  size_t want = path.size() - 1;
  // Ancestors that don't match are skipped, so {"PopupWin", "Button"} also finds
  // PopupWin/SpinNoAds/Button; want counts the names still to be found.
  for (const rt::Transform* t = button.gameObject().transform().parent(); t && want > 0; t = t->parent())
    if (t->gameObject().name == path[want - 1]) --want;
  return want == 0;
}

// A canvas group above that makes the subtree deaf to the pointer (a popup still popping in).
bool GroupAllowsTaps(const rt::GameObject& object) {
  // The walk starts at the object itself, so a group on the button counts too; disabled groups are
  // ignored.
  for (const rt::Transform* t = &object.transform(); t; t = t->parent())
    if (const auto* group = t->gameObject().GetComponent<rt::CanvasGroup>();
        group && group->enabled() && (!group->interactable || group->alpha <= 0))
      return false;
  return true;
}

// The button a tap on `hit` would press: the nearest active one up the tree.
const rt::Button* ButtonOver(rt::GameObject* hit) {
  // A null hit skips the loop and gives null; an inactive or disabled button is passed over for
  // one further up.
  for (rt::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (const auto* b = t->gameObject().GetComponent<rt::Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

// Every frame of every session in this process.
platform::FrameTimeLog& FrameTimes() {
  static platform::FrameTimeLog log;
  return log;
}

}  // namespace

GameSession::GameSession(const std::filesystem::path& dataDir, uint32_t seed)
    : engine_(std::make_unique<rt::Engine>()),
      rewardedSeconds_(LoadAdsSettings(ShippedGameData() / "config" / "ads.json").network.rewardedSeconds) {
  engine_->scenes().LoadScene(WireHeadlessGame(*engine_, dataDir, seed));
}

GameSession::~GameSession() {
  // Does nothing if the test has already quit; otherwise the game gets its quit notice while the
  // engine still exists.
  Quit();
  if (const char* path = std::getenv("BOLTFALL_FRAME_TIMES")) FrameTimes().Write(path);
}

void GameSession::Frame() {
  if (release_) engine_->input().QueuePointerUp(*release_);
  release_.reset();
  FrameTimes().BeginFrame();
  engine_->Frame(kFrameSeconds);
  FrameTimes().EndFrame();
}

void GameSession::Run(float seconds) {
  // Rounds to the nearest whole frame: 0.5 s is 30 frames, 0 s is none.
  for (int i = 0; i < int(seconds / kFrameSeconds + 0.5f); ++i) Frame();
}

bool GameSession::RunUntil(const std::function<bool()>& done, float seconds) {
  for (int i = 0; i < int(seconds / kFrameSeconds + 0.5f); ++i) {
    if (done()) return true;
    Frame();
  }
  // The last frame may have made the condition true, so it is checked once more. With 0 seconds
  // this is the only check and no frame runs.
  return done();
}

bool GameSession::WaitForBoard(float seconds) {
  return RunUntil(
      [this] {
        // Exists() is asked before Ins() because the managers may not be there yet during loading.
        if (engine_->scenes().activeScene() != "Game" || !LevelManager::Exists()) return false;
        if (!LevelManager::Ins().currentLevel || Outcome() != LevelOutcome::None) return false;
        // The fade panel over the screen, or the input blocker, still takes taps.
        if (!UIManager::Exists()) return false;
        const UIManager& ui = UIManager::Ins();
        const bool fading = ui.fadePanel && ui.fadePanel->gameObject().activeInHierarchy();
        const bool blocked = ui.objBlockInput && ui.objBlockInput->activeInHierarchy();
        return !fading && !blocked;
      },
      seconds);
}

std::optional<rt::Vec2> GameSession::ButtonPoint(const ButtonPath& path) const {
  for (const rt::Button* button : engine_->FindObjectsOfType<rt::Button>()) {
    if (!button->interactable || !button->isActiveAndEnabled() || !OnPath(*button, path)) continue;
    const auto* rect = button->gameObject().GetComponent<rt::RectTransform>();
    if (!rect || !GroupAllowsTaps(button->gameObject())) continue;
    const rt::Vec2 centre = rect->LocalToScreen().Apply(rect->rect().Center());
    // Comparing with the button the raycast finds rejects one whose centre is covered by something
    // else, such as a popup.
    if (ButtonOver(engine_->system<rt::UiEventSystem>().Raycast(centre)) == button) return centre;
  }
  return std::nullopt;
}

std::string GameSession::TappableButtons() const {
  std::string list;
  for (const rt::Button* button : engine_->FindObjectsOfType<rt::Button>()) {
    const rt::Transform* parent = button->gameObject().transform().parent();
    ButtonPath path{button->gameObject().name};
    if (parent) path.insert(path.begin(), parent->gameObject().name);
    if (!ButtonPoint(path)) continue;
    if (!list.empty()) list += ", ";
    list += (parent ? parent->gameObject().name + "/" : "") + button->gameObject().name;
  }
  return list.empty() ? "none" : list;
}

bool GameSession::Tap(const ButtonPath& path, float seconds) {
  std::optional<rt::Vec2> at;
  // The predicate keeps the point it found, so the tap uses the position from the latest check,
  // even if the button was moving before.
  RunUntil([&] { return (at = ButtonPoint(path)).has_value(); }, seconds);
  if (!at) return false;
  TapAt(*at);
  Frame();
  Frame();  // the release: a click lands on it
  return true;
}

void GameSession::TapAt(rt::Vec2 screen) {
  // release_ holds a single point: without this frame a second press would overwrite the first
  // one's release, which would then never be queued.
  if (release_) Frame();
  engine_->input().QueuePointerDown(screen);
  release_ = screen;
}

bool GameSession::CloseAd() {
  constexpr float kPastTheReward = 0.5f;  // seconds watched after the reward is due
  if (Tappable({"RewardedAd", "Close"})) {
    // Counts calls, not frames, so call this once per frame while waiting. With a 5 s ad, false
    // comes back until about the 330th call (5.5 s at 60 per second).
    if (++rewardedFrames_ * kFrameSeconds < rewardedSeconds_ + kPastTheReward) return false;
    rewardedFrames_ = 0;
    return Tap({"RewardedAd", "Close"}, 0);
  }
  // No rewarded ad can be closed now, so the count restarts and the next one is watched in full.
  rewardedFrames_ = 0;
  for (const ButtonPath& path : {ButtonPath{"AdFullScreenCanvas", "Close"}, ButtonPath{"AppOpenFullScreenCanvas", "Close"}})
    if (Tappable(path)) return Tap(path, 0);
  return false;
}

LevelOutcome GameSession::Outcome() {
  return LevelManager::Exists() ? LevelManager::Ins().outcome : LevelOutcome::None;
}

LevelOutcome GameSession::PlayMoves(const std::vector<puzzle::MoveData>& moves, float seconds) {
  SolutionPlayer player(moves);
  RunUntil(
      [&] {
        // Checked before anything else, so no tap follows once the level is decided.
        if (Outcome() != LevelOutcome::None) return true;
        // An ad over the board (the launch's app-open ad comes when it has loaded) is closed first.
        if (engine_->FindObjectOfType<rt::FullScreenAdView>()) {
          CloseAd();
          return false;
        }
        // With a release still pending, TapAt would run a frame of its own inside this check.
        if (!release_)
          if (std::optional<rt::Vec2> tap = player.NextTap(*engine_)) TapAt(*tap);
        return false;
      },
      seconds);
  // Still None when the time ran out first.
  return Outcome();
}

void GameSession::Quit() {
  if (quit_) return;
  // Set before the notice, so a nested call returns at once.
  quit_ = true;
  engine_->NotifyQuit();
}

// A reference to the live record: copy a value before an action to compare it afterwards.
const PlayerRecord& GameSession::record() const { return DataManager::Ins().dataSaved; }

std::unique_ptr<GameSession> LaunchWithAds(const std::filesystem::path& dataDir, const std::string& preset) {
  // Must stay in scope until the session is constructed, since the ad network reads the variable
  // then; the old value returns on leaving.
  ScopedEnv ads("BOLTFALL_ADS", "preset=" + preset);
  return std::make_unique<GameSession>(dataDir);
}

TempDataDir::TempDataDir() {
  // A writable array, because mkdtemp replaces the X's in place.
  char name[] = "/tmp/boltfall-e2e-XXXXXX";
  if (!::mkdtemp(name)) throw std::runtime_error("no temporary data folder");
  path_ = name;
}

TempDataDir::~TempDataDir() { std::filesystem::remove_all(path_); }

const std::vector<puzzle::LevelData>& NormalLevels() {
  static const std::vector<puzzle::LevelData> levels =
      puzzle::LoadLevelList((ShippedGameData() / "levels").string(), puzzle::LevelList::Normal);
  return levels;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // Copied before setenv, which may invalidate the pointer. A variable set to an empty string
  // still fills old_, so it is restored as empty rather than removed.
  if (const char* old = std::getenv(name)) old_ = old;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
  else ::unsetenv(name_.c_str());
}

}  // namespace boltfall::e2e
