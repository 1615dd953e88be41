#include "scenes/shipped_lists_check.h"

#include <string>

#include "puzzle/level_data.h"
#include "runtime/io/json_read.h"

namespace boltfall {

namespace {

std::string Levels(int count) { return std::to_string(count) + (count == 1 ? " level" : " levels"); }

}  // namespace

void CheckShippedLists(const std::filesystem::path& levelsRoot, const GameConfig& catalogue,
                       const std::string& catalogueFile) {
  const std::filesystem::path& root = levelsRoot;
  auto count = [&](puzzle::LevelList list) { return puzzle::CountLevelFiles(root.string(), list); };
  const int normal = count(puzzle::LevelList::Normal);
  const int hard = count(puzzle::LevelList::Hard);
  count(puzzle::LevelList::Challenge);  // indices wrap round: one level is enough
  const int superHard = count(puzzle::LevelList::SuperHard);

  const std::string hardFolder = (root / "hard").string(), normalFolder = (root / "normal").string();
  // The hard mode plays the hard variant of the normal level at the same index.
  if (hard < normal)
    throw rt::DataError(hardFolder + ": " + Levels(hard) + ", fewer than the " + Levels(normal) + " of " +
                        normalFolder + " it has a variant for");

  // Special targets may run past the normal list: levels past its end are drawn from it again.
  const int cards = int(catalogue.superHardScript.allSuperHardCards.size());
  if (superHard < cards)
    throw rt::DataError((root / "superhard").string() + ": " + std::to_string(superHard) + " boards for the " +
                        std::to_string(cards) + " cards of " + catalogueFile +
                        " superHardCards: card " + std::to_string(superHard + 1) + " on has no board");
}

}  // namespace boltfall
