// A Game scene opened on levels written for the test, driven frame by frame with real physics,
// tweens and routines; taps go through the input queue like a player's.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/game_context.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/level.h"
#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "puzzle/screw.h"
#include "runtime/core/engine.h"
#include "runtime/io/memory_prefs.h"
#include "save/data_manager.h"
#include "save/player_record.h"
#include "scenes/game_scene.h"
#include "screens/form_game.h"

namespace boltfall::test {

constexpr float kFrame = 1.f / 60;
constexpr float kFadeInSeconds = 0.4f;

inline std::string SourceDir() { return BOLTFALL_SOURCE_DIR; }

// normal/005's board with its key where the top plate, hanging from its right screw, falls past
// it: the lock then stays shut for good while holes are still free, a board only the board
// outlook can prove lost. (The shipped level's key now waits where every fall passes.)
inline std::string KeyAsideLevelFile() { return SourceDir() + "/tests/puzzle/fixtures/key_aside.json"; }

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BoardFixture : public ::testing::Test {
 protected:
  ~BoardFixture() override {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }

  // Writes the levels as normal/001.json, 002.json, ... and opens the Game scene on one of them.
  void Open(const std::vector<std::string>& levels, int index = 0) {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("boltfall_board_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_ / "normal");
    for (size_t i = 0; i < levels.size(); ++i) std::ofstream(root_ / "normal" / puzzle::LevelFileName(int(i))) << levels[i];
    OpenRoot(root_.string(), {puzzle::LevelList::Normal, index});
  }
  // Opens `levelFile` as normal level `index`, behind the shipped normal levels before it, so the
  // game treats it as it treats the shipped level of that place.
  void OpenInShippedPlace(const std::string& levelFile, int index) {
    std::vector<std::string> levels;
    for (int i = 0; i <= index; ++i)
      levels.push_back(ReadText(i < index ? SourceDir() + "/data/levels/normal/" + puzzle::LevelFileName(i) : levelFile));
    Open(levels, index);
  }
  void OpenRoot(const std::string& levelsRoot, LevelChoice choice) {
    engine.services().prefs = prefs;
    GameSceneSettings settings{levelsRoot, SourceDir() + "/data/catalogue.json", choice, false};
    RegisterGameScene(engine, settings);
    engine.scenes().LoadScene("Game");
    // The scene fades in first; the fade takes the taps until it is clear.
    Seconds(kFadeInSeconds);
  }

  // Before opening: the stored record of a returning player who has reached normal level `index`
  // (boosters and restart offered, no tutorial, no challenge offer on opening).
  void ReachLevel(int index) {
    PlayerRecord reached = PlayerRecord::New(0);
    reached.isNew = false;
    reached.level = reached.indexLevel = index;
    prefs->SetString(DataManager::DATA_SAVED, ToStoredText(reached));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }
  // Runs frames until `done` holds, for work on a worker thread: each frame also waits a little
  // real time, up to `realSeconds` in all. False on timeout.
  bool FramesUntil(const std::function<bool()>& done, float realSeconds = 10) {
    constexpr auto kPause = std::chrono::milliseconds(2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frames(1);
      std::this_thread::sleep_for(kPause);
    }
    return true;
  }

  // One tap at a world point: pressed on one frame (when it is handled), released on the next.
  void TapWorld(rt::Vec2 world) {
    const rt::Vec2 screen = engine.camera().WorldToScreenPoint(world);
    engine.input().QueuePointerDown(screen);
    Frames(1);
    engine.input().QueuePointerUp(screen);
    Frames(1);
  }
  void TapHole(int i) { TapWorld(hole(i).transform().position().xy()); }
  // Lift the screw of one hole and tap another, then let the board settle.
  void Move(int from, int to, float settle = 1.5f) {
    TapHole(from);
    Frames(3);
    TapHole(to);
    Seconds(settle);
  }

  Level& level() { return *LevelManager::Ins().currentLevel; }
  Hole& hole(int i) { return *level().holes.at(size_t(i)); }
  Iron& iron(int i) { return *level().irons.at(size_t(i)); }
  GamePlay& play() { return GamePlay::Ins(); }
  LevelManager& manager() { return LevelManager::Ins(); }
  FormGame& form() { return *FormGame::Ins(); }
  PlayerRecord& record() { return DataManager::Ins().dataSaved; }

  rt::Engine engine;
  std::shared_ptr<rt::MemoryPreferenceStore> prefs = std::make_shared<rt::MemoryPreferenceStore>();

 private:
  std::filesystem::path root_;
};

// Plate capsule JSON: centre, length end to end, rotation, layer, plate holes.
inline std::string Capsule(float x, float y, float length, float rotation, int layer, const std::string& holes,
                           const std::string& color = "#E85D5D") {
  return "{\"shape\": {\"type\": \"capsule\", \"length\": " + std::to_string(length) +
         ", \"radius\": 0.32}, \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
         ", \"rotation\": " + std::to_string(rotation) + ", \"scaleX\": 1, \"scaleY\": 1, \"layer\": " +
         std::to_string(layer) + ", \"color\": \"" + color + "\", \"holes\": " + holes + "}";
}

// A whole level JSON from its holes, plates and extra members (keys, rescue, ...).
inline std::string LevelJson(const std::string& holes, const std::vector<std::string>& plates,
                             const std::string& extra = "") {
  std::string text = "{\"board\": {\"width\": 5.4, \"height\": 7.2, \"cornerRadius\": 0.4}, \"holes\": " + holes +
                     ", \"plates\": [";
  for (size_t i = 0; i < plates.size(); ++i) text += (i ? ", " : "") + plates[i];
  text += "], \"numberIron\": " + std::to_string(plates.size()) +
          ", \"superHardTime\": 0, \"countingTrigger\": {\"x\": 0, \"y\": -10, \"width\": 30, \"height\": 1}";
  if (!extra.empty()) text += ", " + extra;
  return text + "}";
}

// One plate on two screws over two free holes below (the first shipped level).
inline std::string TwoScrewLevel(const std::string& extra = "") {
  return LevelJson(
      "[{\"x\": -1.2, \"y\": 0.5, \"screw\": true}, {\"x\": 1.2, \"y\": 0.5, \"screw\": true},"
      " {\"x\": -1.2, \"y\": -1.5}, {\"x\": 1.2, \"y\": -1.5}]",
      {Capsule(0, 0.5, 3.04f, 0, 0, "[[-1.2, 0], [1.2, 0]]")}, extra);
}

}  // namespace boltfall::test
