// The launch check of the shipped data as a whole: every level list is there, and each list the
// catalogue or another list indexes into is long enough, so no card or mode fails mid-session.
// It runs where the catalogue is read, as the first scene makes the managers.
#pragma once
#include <filesystem>
#include <string>

#include "catalogue/game_config.h"

namespace boltfall {

// Counts the level files of levelsRoot (data/levels) without reading them, against the catalogue
// read from catalogueFile. Throws rt::DataError naming the list that is missing or too short.
void CheckShippedLists(const std::filesystem::path& levelsRoot, const GameConfig& catalogue,
                       const std::string& catalogueFile);

}  // namespace boltfall
