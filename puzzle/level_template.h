// Level templates: an engine template per level file, whose blueprint builds the level object from
// the level's data (board, holes, plates with their physics, counting trigger, keys, rescue
// character). Copying the template builds a fresh level; plate sprites are rasterised then, not
// for the template itself.
#pragma once
#include <string>
#include <vector>

#include "puzzle/level_data.h"
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"

namespace boltfall {

class Level;

// Resource folder of a list's templates: "Levels/normal", ...
std::string LevelTemplateFolder(puzzle::LevelList list);

// Builds a level object from data into `root` (the blueprint of a level template); the first
// level carries the tutorial.
void BuildLevel(rt::GameObject& root, const puzzle::LevelData& data, bool withTutorial);

// One template per level, in list order, registered under the list's folder.
std::vector<rt::Ref<Level>> CreateLevelTemplates(rt::Engine& engine, puzzle::LevelList list,
                                                 const std::vector<puzzle::LevelData>& levels);

}  // namespace boltfall
