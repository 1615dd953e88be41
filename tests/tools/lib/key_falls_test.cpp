// Keys that a fall of their plate can miss, against the rules model playing those falls, and the
// generator placing only keys that cannot be missed.
#include "tools/lib/key_falls.h"
#include "puzzle/rules_model.h"
#include "tools/lib/game_replay.h"
#include "tools/lib/generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// A bar held at both ends above key 0 (hanging from either end it falls beside the key), and a
// square held by two screws one above the other over key 1 (it falls over the key whichever screw
// goes last, swinging or not). The locks' screws hold nothing.
constexpr const char* kTwoKeys = R"({
  "board": {"width": 5.4, "height": 7.2, "cornerRadius": 0.4},
  "holes": [
    {"x": -1, "y": 2, "screw": true},
    {"x": 1, "y": 2, "screw": true},
    {"x": 2, "y": -0.8, "screw": true},
    {"x": 2, "y": -1.4, "screw": true},
    {"x": -2, "y": -2.4, "screw": true, "lock": true},
    {"x": 0, "y": -2.4, "screw": true, "lock": true},
    {"x": -2, "y": 0},
    {"x": 0, "y": 0}
  ],
  "plates": [
    {"shape": {"type": "capsule", "length": 2.8, "radius": 0.3},
     "x": 0, "y": 2, "rotation": 0, "scaleX": 1, "scaleY": 1, "layer": 0, "color": "#F2A541",
     "holes": [[-1, 0], [1, 0]]},
    {"shape": {"type": "roundedRect", "width": 1.2, "height": 1.4, "cornerRadius": 0.2},
     "x": 2, "y": -1.1, "rotation": 0, "scaleX": 1, "scaleY": 1, "layer": 1, "color": "#4DA3E8",
     "holes": [[0, 0.3], [0, -0.3]]}
  ],
  "keys": [
    {"hole": 4, "x": 0, "y": -4.5, "width": 0.5, "height": 0.6},
    {"hole": 5, "x": 2, "y": -4.5, "width": 0.5, "height": 0.6}
  ],
  "numberIron": 2,
  "superHardTime": 0,
  "countingTrigger": {"x": 0, "y": -10, "width": 30, "height": 1}
})";

TEST(KeyFalls, AKeyIsMissableExactlyWhenTheModelCanDropItsPlatePastIt) {
  const puzzle::LevelData level = puzzle::ParseLevel(kTwoKeys, "normal/050.json");
  const puzzle::RulesModel model(level);
  EXPECT_EQ(tools::MissableKeys(level), 1);
  EXPECT_FALSE(tools::EveryFallMeets(tools::PlateFalls(level, 0, {-4.8f, -4.2f}), level.keys[0].area));
  EXPECT_TRUE(tools::EveryFallMeets(tools::PlateFalls(level, 1, {-4.8f, -4.2f}), level.keys[1].area));
  // Each plate emptied in either order: the bar's fall frees key 0 only when it falls flat (never,
  // one screw always goes first), the square's frees key 1 both ways.
  struct Case {
    const char* name;
    puzzle::Move first, last;
    int plate, key;
    bool freed;
  };
  const Case cases[] = {
      {"bar hangs on its left end", {1, 6}, {0, 7}, 0, 0, false},
      {"bar hangs on its right end", {0, 6}, {1, 7}, 0, 0, false},
      {"square hangs on its top screw", {3, 6}, {2, 7}, 1, 1, true},
      {"square hangs on its bottom screw", {2, 6}, {3, 7}, 1, 1, true},
  };
  for (const Case& c : cases) {
    puzzle::State s = model.Initial();
    ASSERT_TRUE(model.IsLegal(s, c.first)) << c.name;
    s = model.Apply(s, c.first);
    ASSERT_TRUE(model.IsLegal(s, c.last)) << c.name;
    puzzle::MoveEffects effects;
    s = model.Apply(s, c.last, &effects);
    ASSERT_EQ(effects.fallen, std::vector<int>{c.plate}) << c.name;
    const bool freed = std::find(effects.keysFreed.begin(), effects.keysFreed.end(), c.key) != effects.keysFreed.end();
    EXPECT_EQ(freed, c.freed) << c.name;
  }
}

TEST(KeyFalls, GeneratedKeysCannotBeMissed) {
  for (uint64_t seed : {3, 11, 29, 41, 57}) {
    tools::GeneratorOptions o;
    o.seed = seed;
    o.withKey = true;
    o.attempts = 1;
    o.measure.playouts = 50;
    o.measure.deadSamples = 10;
    o.measure.parking = false;
    std::optional<tools::GeneratedLevel> g = tools::GenerateLevel(o);
    ASSERT_TRUE(g) << seed;
    ASSERT_EQ(g->level.keys.size(), 1u) << seed;
    EXPECT_EQ(tools::MissableKeys(g->level), 0) << seed;
    EXPECT_EQ(g->difficulty.missableKeys, 0) << seed;
  }
}

// Hand-made and generated alike (the defeat tests miss a key on a board of their own).
TEST(KeyFalls, ShippedKeysCannotBeMissed) {
  const std::string root = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
  for (puzzle::LevelList list : {puzzle::LevelList::Normal, puzzle::LevelList::Hard, puzzle::LevelList::Challenge,
                                 puzzle::LevelList::SuperHard}) {
    const std::vector<puzzle::LevelData> levels = puzzle::LoadLevelList(root, list);
    for (const puzzle::LevelData& level : levels) EXPECT_EQ(tools::MissableKeys(level), 0) << level.source;
  }
}

// One plate over a key, and a bar the locked screw holds with another: the level is won only
// when the key arrives. `plate` is the plate the key waits under, `order` the screw of it
// taken out first.
nlohmann::json LockedBarLevel(const nlohmann::json& plate, rt::Vec2 first, rt::Vec2 last, float keyX) {
  auto hole = [](rt::Vec2 at, bool screw) { return nlohmann::json{{"x", at.x}, {"y", at.y}, {"screw", screw}}; };
  nlohmann::json lock = hole({-2, -2.4f}, true);
  lock["lock"] = true;
  return {
      {"board", {{"width", 5.4}, {"height", 7.2}, {"cornerRadius", 0.4}}},
      {"holes", {hole(first, true), hole(last, true), lock, hole({-2, -1.6f}, true), hole({0, -1}, false),
                 hole({2.2f, 1}, false), hole({0, -2.5f}, false)}},
      {"plates", {plate, {{"shape", {{"type", "capsule"}, {"length", 1.6}, {"radius", 0.3}}}, {"x", -2}, {"y", -2},
                         {"rotation", 90}, {"scaleX", 1}, {"scaleY", 1}, {"layer", 1}, {"color", "#4DA3E8"},
                         {"holes", {{-0.4, 0}, {0.4, 0}}}}}},
      {"keys", {{{"hole", 2}, {"x", keyX}, {"y", -5.0}, {"width", 0.5}, {"height", 0.6}}}},
      {"numberIron", 2},
      {"superHardTime", 0},
      {"countingTrigger", {{"x", 0}, {"y", -10}, {"width", 30}, {"height", 1}}},
      // The key's plate falls, the lock's screw goes once its key has arrived.
      {"solution", {{0, 4}, {1, 5}, {3, 6}, {2, 0}}},
  };
}

TEST(KeyFalls, TheGameMissesAKeyTheModelCallsMissableAndNeverOneItDoesNot) {
  const nlohmann::json bar = {{"shape", {{"type", "capsule"}, {"length", 2.8}, {"radius", 0.3}}}, {"x", 0}, {"y", 2},
                              {"rotation", 0}, {"scaleX", 1}, {"scaleY", 1}, {"layer", 0}, {"color", "#F2A541"},
                              {"holes", {{-1, 0}, {1, 0}}}};
  const nlohmann::json square = {{"shape", {{"type", "roundedRect"}, {"width", 1.2}, {"height", 1.4}, {"cornerRadius", 0.2}}},
                                 {"x", 2}, {"y", -1.1}, {"rotation", 0}, {"scaleX", 1}, {"scaleY", 1}, {"layer", 0},
                                 {"color", "#F2A541"}, {"holes", {{0, 0.3}, {0, -0.3}}}};
  struct Case {
    const char* name;
    nlohmann::json level;
    bool missable;
  };
  // Let go from its left end, the bar swinging down lands right of a key at -1.2 for some frames
  // of its swing (and from its right end far from it); the square lands over its key however it
  // hangs, the balanced one toppling over first.
  const Case cases[] = {
      {"bar, right screw first", LockedBarLevel(bar, {1, 2}, {-1, 2}, -1.2f), true},
      {"square, bottom screw first", LockedBarLevel(square, {2, -1.4f}, {2, -0.8f}, 2), false},
      {"square, top screw first", LockedBarLevel(square, {2, -0.8f}, {2, -1.4f}, 2), false},
  };
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("boltfall_key_falls_" + std::to_string(::getpid()));
  std::vector<int> paces;
  for (int pace = 0; pace <= 40; pace += 4) paces.push_back(pace);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string source = "normal/00" + std::to_string(i + 1) + ".json";
    const puzzle::LevelData level = puzzle::ParseLevel(c.level.dump(), source);
    EXPECT_EQ(tools::MissableKeys(level), c.missable ? 1 : 0) << c.name;
    std::filesystem::create_directories(scratch / "normal");
    std::ofstream(scratch / source) << c.level.dump();
    const std::vector<tools::InGameReplay> replays = tools::ReplayInGame(BOLTFALL_GAME_BINARY, {(scratch / source).string()}, paces);
    ASSERT_EQ(replays.size(), paces.size()) << c.name;
    // Every replay ends with the plates gone but the lock's bar: the key's plate always falls.
    for (const tools::InGameReplay& r : replays) EXPECT_TRUE(r.won() || r.platesLeft == 1) << c.name << " pace " << r.pace;
    EXPECT_EQ(tools::AllWon(replays), !c.missable) << c.name;
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
