// Level templates: an engine template per level file (made when the level is first played), whose blueprint builds the level object from
// the level's data (board, holes, plates with their physics, counting trigger, keys, rescue
// character). The template holds the level's values only; copying it builds a fresh level with
// every piece, and its plate sprites are rasterised then.
#pragma once
#include <memory>
#include <string>

#include "puzzle/level_data.h"
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"

namespace boltfall {

class Level;

// Resource folder of a list's templates: "Levels/normal", ...
std::string LevelTemplateFolder(puzzle::LevelList list);

// Builds a level object from data into `root` (the blueprint of a level template; for the template
// itself only the Level and its values); the first level carries the tutorial.
void BuildLevel(rt::GameObject& root, const puzzle::LevelData& data, bool withTutorial);

// The template of level `index` of a list, registered under the list's folder.
rt::Ref<Level> CreateLevelTemplate(rt::Engine& engine, puzzle::LevelList list, int index,
                                   std::shared_ptr<const puzzle::LevelData> level);

}  // namespace boltfall
