// A level list of the shipped data for fixtures that need a list of a given length.
#pragma once
#include <string>

#include "puzzle/level_data.h"
#include "puzzle/level_shelf.h"

namespace boltfall::test {

// The first `count` shipped levels of a list, each read when a test plays it.
inline LevelShelf ShippedShelf(const char* name, puzzle::LevelList list, int count) {
  const std::string root = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
  return LevelShelf(name, list, count, [root, list](int index) { return puzzle::LoadListLevel(root, list, index); });
}

}  // namespace boltfall::test
