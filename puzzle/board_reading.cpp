/*
 * Copies a resting level into a BoardReading, or returns nothing when the level cannot be matched
 * to its data. Holes go first and unfiltered, so a link's hole number fits both lists. Keys and
 * plates are then filtered, each live object paired with its data by position in the list.
 */
#include "puzzle/board_reading.h"

#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/key.h"
#include "puzzle/level.h"
#include "puzzle/solution_player.h"

namespace boltfall {

std::optional<BoardReading> ReadBoard(const Level& level, const rt::Camera& camera) {
  if (!level.data || !BoardAtRest(level, camera)) return std::nullopt;
  const puzzle::LevelData& data = *level.data;
  if (level.irons.size() != data.plates.size()) return std::nullopt;
  BoardReading out;
  out.level.source = data.source;
  out.level.board = data.board;
  out.level.countingTrigger = data.countingTrigger;
  out.level.numberIron = data.numberIron;
  for (const rt::Ref<Hole>& ref : level.holes) {
    const Hole* hole = ref.get();
    // Skipping an empty hole would shift the later ones and break the links' hole numbers.
    if (!hole) return std::nullopt;
    out.level.holes.push_back({hole->transform().position().xy(), hole->hasScrew, hole->hasLock, hole->hasAdsHole});
  }
  for (size_t k = 0; k < level.keys.size() && k < data.keys.size(); ++k)
    if (const Key* key = level.keys[k].get(); key && !key->isUnlock) out.level.keys.push_back(data.keys[k]);
  for (size_t i = 0; i < level.irons.size(); ++i) {
    const Iron* iron = level.irons[i].get();
    if (!iron || iron->HoleHasScrew() == 0) continue;  // fallen
    puzzle::PlateData plate = data.plates[i];
    plate.position = iron->transform().position().xy();
    plate.rotation = iron->transform().rotation();
    // Counts only plates kept so far: if plate 0 has fallen, plate 1 gets index 0 and irons[0]
    // becomes 1.
    const int index = int(out.level.plates.size());
    for (const Screw_Hole& link : iron->screws_holes) {
      int hole = -1;
      for (size_t h = 0; h < level.holes.size(); ++h)
        if (level.holes[h].get() == link.hole.get()) hole = int(h);
      if (hole < 0) return std::nullopt;
      // Anchors are in the plate's own unscaled coordinates; the model's have the scale applied.
      const rt::Vec2 anchor{link.anchorX * plate.scale.x, link.anchorY * plate.scale.y};
      // Past the model's width the model refuses the board by name (SearchBoard).
      if (link.hasScrew && out.links.size() < size_t(puzzle::kMaxLinks)) out.held.Set(int(out.links.size()));
      // Must follow the held bit, whose number is the list's size before this push.
      out.links.push_back({index, hole, anchor});
    }
    out.level.plates.push_back(std::move(plate));
    out.irons.push_back(int(i));
  }
  return out;
}

}  // namespace boltfall
