// Writes a level in the format of data/levels/README.md, one hole per line, so that generated
// and re-solved levels stay readable and diff well.
#pragma once
#include "puzzle/level_data.h"

#include <string>

namespace tools {

std::string LevelToJson(const puzzle::LevelData& level);
// Writes the text to `path` (folders are created). Throws std::runtime_error when it cannot.
void WriteLevelFile(const puzzle::LevelData& level, const std::string& path);

}  // namespace tools
