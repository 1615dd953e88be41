// The templates of the board's repeated pieces, made once per engine: the pooled screw, lock and
// ads-hole marker (in the resource folder "Pool"), the plate hole, and the tutorial's arrow and
// ring.
#pragma once
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"

namespace boltfall {

class HoleInIron;
class Screw;

inline constexpr const char* kPoolFolder = "Pool";

// Sorting orders of the pieces above the plates (plates use layer * 2 + 3 and + 4).
constexpr int kShaftOrder = 24;
constexpr int kFlashOrder = 27;
constexpr int kLockOrder = 40;
constexpr int kAdsHoleOrder = 41;
constexpr int kKeyOrder = 42;
constexpr int kTutorialOrder = 50;

struct BoardKit {
  rt::Ref<rt::GameObject> screw, lock, adsHole;
  rt::Ref<HoleInIron> holeInIron;
  rt::Ref<rt::GameObject> arrowTutorial, strokeHole;
};

// The engine's board templates, made on the first call, with the screws' pool that outlives
// the scene.
const BoardKit& BoardTemplates(rt::Engine& engine);

// Puts a screw back as its template builds it: its look, its pose, every sprite drawn and its
// flinker at rest. A screw from the pool, used in an earlier level, takes it before the next.
void ResetScrew(Screw& screw);

}  // namespace boltfall
