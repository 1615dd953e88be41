// Every way a plate can fall past the keys below the board: from its starting pose, or hanging on
// any one of its links (the last screw to hold it), at rest or anywhere along its swing. A key is
// missable when no plate that can fall before its lock opens passes through it in every one of
// those falls: then some board leaves the lock shut for good.
#pragma once
#include "puzzle/level_data.h"

#include <vector>

namespace tools {

// How far a plate let go while it swings may land to either side of where it hung, metres.
constexpr float kSwingDrift = 0.3f;
// Share of its first swing a hanging plate carries past its rest pose (the hanging damping lets it
// overshoot once, by about a third).
constexpr float kSwingOvershoot = 0.5f;

// One fall as the span of x the plate covers, and how far it may drift to either side of it.
struct FallSpan {
  float minX = 0, maxX = 0;
  float drift = 0;
};
std::vector<FallSpan> FallSpans(const puzzle::LevelData& level, int plate);

// Whether every one of the falls passes through the area, drifted either way by its drift and kept
// out of the geometry margin where physics could decide either way.
bool EveryFallMeets(const std::vector<FallSpan>& falls, const puzzle::AreaData& area);

// Centres x of an area `width` wide that every fall meets; empty when lo >= hi.
struct CentreRange {
  float lo = 0, hi = 0;
};
CentreRange CentresEveryFallMeets(const std::vector<FallSpan>& falls, float width);

// Plates that can fall before the key's lock opens: those the locked screw does not hold.
std::vector<int> PlatesThatMayFree(const puzzle::LevelData& level, int key);
// Lock keys that no such plate passes through in every fall it can make.
int MissableKeys(const puzzle::LevelData& level);

}  // namespace tools
