/*
 * Checks that no two keys of a level are drawn over each other, with ordinary and rescue keys
 * counted together. KeysOverlap is the pairwise test, first held to fixed positions and then used
 * to judge both what SpreadKeys leaves behind and the shipped lists.
 */
#include "tools/lib/key_layout.h"

#include <gtest/gtest.h>

namespace {

// All keys here share one size, so only their positions decide whether they overlap.
puzzle::AreaData Area(float x, float y) { return {{x, y}, {0.5f, 0.6f}}; }

TEST(KeyLayout, KeysOverlapByWhatIsDrawnNotOnlyByTheirAreas) {
  struct Case {
    const char* name;
    puzzle::AreaData a, b;
    bool overlap;
  };
  // Areas are 0.5 wide, so centres 0.6 apart leave a gap of 0.1 and must still count as
  // overlapping; at 0.8 they no longer do.
  const Case cases[] = {
      {"same place", Area(0, -5), Area(0, -5), true},
      {"areas apart, pictures touch", Area(0, -5), Area(0.6f, -5), true},
      {"side by side", Area(0, -5), Area(0.8f, -5), false},
      {"a row apart", Area(0, -5), Area(0, -5 - tools::kKeyRowStep), false},
  };
  for (const Case& c : cases) EXPECT_EQ(tools::KeysOverlap(c.a, c.b), c.overlap) << c.name;
}

TEST(KeyLayout, SpreadKeysMovesOnlyHeightsUntilNoTwoOverlap) {
  puzzle::LevelData level;
  level.keys = {{0, Area(0, -4.5f)}};
  level.rescue.keys = {{Area(0.3f, -4.5f), {0, 4.6f}}, {Area(2, -4.5f), {0, 4.6f}}, {Area(-0.2f, -4.5f), {0, 4.6f}}};
  const puzzle::LevelData before = level;
  // The rescue keys at 0.3 and -0.2 collide with the key at 0, while the one at 2 is clear of them
  // all, hence two moves.
  EXPECT_EQ(tools::SpreadKeys(level), 2);
  std::vector<puzzle::AreaData> all{level.keys[0].area};
  for (const auto& k : level.rescue.keys) all.push_back(k.area);
  for (size_t a = 0; a < all.size(); ++a)
    for (size_t b = a + 1; b < all.size(); ++b) EXPECT_FALSE(tools::KeysOverlap(all[a], all[b])) << a << " " << b;
  EXPECT_EQ(level.keys[0].area.center, before.keys[0].area.center) << "the first key stays";
  for (size_t k = 0; k < level.rescue.keys.size(); ++k) {
    EXPECT_EQ(level.rescue.keys[k].area.center.x, before.rescue.keys[k].area.center.x);
    // A key may only go down, or stay where it was.
    EXPECT_LE(level.rescue.keys[k].area.center.y, before.rescue.keys[k].area.center.y);
  }
}

TEST(KeyLayout, ShippedKeysNeverOverlap) {
  const std::string root = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
  for (puzzle::LevelList list : {puzzle::LevelList::Normal, puzzle::LevelList::Hard, puzzle::LevelList::Challenge,
                                 puzzle::LevelList::SuperHard})
    for (const puzzle::LevelData& level : puzzle::LoadLevelList(root, list)) {
      std::vector<puzzle::AreaData> all;
      for (const auto& k : level.keys) all.push_back(k.area);
      for (const auto& k : level.rescue.keys) all.push_back(k.area);
      for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b) EXPECT_FALSE(tools::KeysOverlap(all[a], all[b])) << level.source;
    }
}

}  // namespace
