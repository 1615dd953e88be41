// Every way a plate can fall past a key below the board: from its starting pose, or hanging on
// any one of its links (the last screw to hold it) and let go at any frame of its swing or at
// rest. A swinging plate leaves with the speed and spin of its swing, so each fall is played out
// frame by frame as the game's physics would (gravity, the hanging and falling damping of
// puzzle/board_layers.h; plates touch nothing but triggers). A key is missable when no plate that
// can fall before its lock opens passes through its area in every one of those falls: then some
// board leaves the lock shut for good.
#pragma once
#include "puzzle/level_data.h"

#include <vector>

namespace tools {

// Kept between a fall and the edge of a key area it must pass through, metres: the geometry
// margin, and what the frame-by-frame fall can be off by from the game's own physics.
constexpr float kFallMargin = 0.1f;

// A horizontal band of heights, metres (where keys wait).
struct Band {
  float bottom = 0, top = 0;
};
// One fall: the x extent of the plate's slice within the band, each frame it is in the band.
struct Fall {
  std::vector<std::pair<float, float>> spans;
};
std::vector<Fall> PlateFalls(const puzzle::LevelData& level, int plate, Band band);

// Whether every one of the falls passes through the area, kFallMargin inside its edges.
bool EveryFallMeets(const std::vector<Fall>& falls, const puzzle::AreaData& area);
// The same for every fall of the plate through the area's band, played only until one misses.
bool EveryFallOfPlateMeets(const puzzle::LevelData& level, int plate, const puzzle::AreaData& area);
// Centres x (every 0.01 m) of an area `width` wide that every fall meets.
std::vector<float> CentresEveryFallMeets(const std::vector<Fall>& falls, float width);

// Plates that can fall before the key's lock opens: those the locked screw does not hold.
std::vector<int> PlatesThatMayFree(const puzzle::LevelData& level, int key);
// Lock keys that no such plate passes through in every fall it can make.
int MissableKeys(const puzzle::LevelData& level);

}  // namespace tools
