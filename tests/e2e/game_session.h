// The whole game as the program runs it, headless, on a player data folder: the real scenes from
// the Loading scene on, the SQLite preference store, the event logs and the simulated ad network.
// It is driven only by taps at screen points: board holes through the camera, buttons through
// their RectTransform, and only where a tap would really reach them. One session at a time: the
// game's managers are process-wide instances, so end one before launching the next.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "runtime/core/engine.h"
#include "save/player_record.h"

namespace boltfall::e2e {

// A button found by names down the hierarchy: the last is the button's own object, the ones
// before are ancestors in that order ({"PopupWin", "SpinNoAds", "Button"}).
using ButtonPath = std::vector<std::string>;

class GameSession {
 public:
  static constexpr float kFrameSeconds = 1.f / 60;  // headless frame time

  // Wires an engine as the program does (preference store and event logs in dataDir, shipped data
  // of this source tree) and opens the first scene. The ad network reads BOLTFALL_ADS now.
  explicit GameSession(const std::filesystem::path& dataDir, uint32_t seed = 0);
  // Quits as the program does when that has not happened yet. With BOLTFALL_FRAME_TIMES=FILE,
  // writes the wall time of every frame of every session of the process so far to FILE.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  rt::Engine& engine() { return *engine_; }

  // One frame; a press made before it is released on the next.
  void Frame();
  void Run(float seconds);
  // Runs frames until done() holds (checked before each frame) or the seconds pass.
  bool RunUntil(const std::function<bool()>& done, float seconds);

  // Waits for the Game scene with a loaded level whose board a tap reaches (no fade over it).
  bool WaitForBoard(float seconds = 10);
  // The centre of the active, interactable button at path, when a tap there reaches it.
  std::optional<rt::Vec2> ButtonPoint(const ButtonPath& path) const;
  bool Tappable(const ButtonPath& path) const { return ButtonPoint(path).has_value(); }
  // "Parent/Button" of every button a tap would reach now, for failure messages.
  std::string TappableButtons() const;
  // Waits until the button can be tapped, then taps it; false when it never could.
  bool Tap(const ButtonPath& path, float seconds = 5);
  // Presses at a screen point on the next frame (released on the one after).
  void TapAt(rt::Vec2 screen);

  // Closes a full-screen ad when a player who watches ads through would: a rewarded one once
  // its reward is earned (the network's rewardedSeconds after it showed), any other as soon as
  // it can be closed. True when it tapped a close button.
  bool CloseAd();

  // Plays recorded moves on the board as a player would, closing a full-screen ad that comes over
  // it, until the level has an outcome or the seconds pass. Other taps (popups) are the caller's.
  LevelOutcome PlayMoves(const std::vector<puzzle::MoveData>& moves, float seconds = 90);
  // The outcome of the level on screen (None while playing or between scenes).
  static LevelOutcome Outcome();

  // Quits as the player closing the app does; the engine stays until the session ends.
  void Quit();
  const PlayerRecord& record() const;
  int loadCount() const { return engine_->scenes().loadCount(); }

 private:
  std::unique_ptr<rt::Engine> engine_;
  std::optional<rt::Vec2> release_;
  int rewardedFrames_ = 0;  // frames the current rewarded ad has been on screen
  float rewardedSeconds_;   // the network's rewarded ad length
  bool quit_ = false;
};

// A launch on dataDir with the simulated ad network of a preset (always-fill, never-fill,
// fail-display, offline).
std::unique_ptr<GameSession> LaunchWithAds(const std::filesystem::path& dataDir, const std::string& preset);

// A fresh player data folder under /tmp, removed with the object.
class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The shipped normal levels, loaded once per process (for their recorded solutions).
const std::vector<puzzle::LevelData>& NormalLevels();

// Sets an environment variable for the lifetime of the object and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace boltfall::e2e
