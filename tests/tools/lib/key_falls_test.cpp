// Keys that a fall of their plate can miss, against the rules model playing those falls, and the
// generator placing only keys that cannot be missed.
#include "tools/lib/key_falls.h"
#include "puzzle/rules_model.h"
#include "tools/lib/generator.h"

#include <gtest/gtest.h>

#include <algorithm>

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
  EXPECT_FALSE(tools::EveryFallMeets(tools::FallSpans(level, 0), level.keys[0].area));
  EXPECT_TRUE(tools::EveryFallMeets(tools::FallSpans(level, 1), level.keys[1].area));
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

TEST(KeyFalls, SwingingFallsDriftAndMustStillMeetTheKey) {
  const std::vector<tools::FallSpan> falls{{-1, 1, 0}, {0, 1.2f, tools::kSwingDrift}};
  struct Case {
    float centre;
    bool meets;
  };
  // The drifting fall reaches 0.3 m less far each way: 0.3..0.9 with the margin it is 0.34..0.86.
  const Case cases[] = {{0.5f, true}, {0.1f, true}, {0.05f, false}, {1.1f, true}, {1.15f, false}, {-0.5f, false}};
  for (const Case& c : cases)
    EXPECT_EQ(tools::EveryFallMeets(falls, {{c.centre, -5}, {0.5f, 0.6f}}), c.meets) << c.centre;
  const tools::CentreRange r = tools::CentresEveryFallMeets(falls, 0.5f);
  EXPECT_NEAR(r.lo, 0.09f, 1e-4);
  EXPECT_NEAR(r.hi, 1.11f, 1e-4);
}

TEST(KeyFalls, GeneratedKeysCannotBeMissed) {
  for (uint64_t seed : {3, 11, 29, 41, 57}) {
    tools::GeneratorOptions o;
    o.seed = seed;
    o.withKey = true;
    o.attempts = 2;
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

}  // namespace
