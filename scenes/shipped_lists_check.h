// The launch check of the shipped data as a whole: every level list is there, and each list the
// catalogue or another list indexes into is long enough, so no card or mode fails mid-session.
#pragma once
#include <filesystem>

namespace boltfall {

// Counts the level files (without reading them) and reads the catalogue of gameDataDir (data/).
// Throws rt::DataError naming the list that is missing or too short.
void CheckShippedLists(const std::filesystem::path& gameDataDir);

}  // namespace boltfall
