// A shipped level as a test parameter, and the levels the frame-by-frame replay checks play: a key
// that opens a lock, the largest board, a hard one; the sanitizer build plays the first only.
#pragma once
#include "puzzle/level_data.h"

#include <gtest/gtest.h>

#include <string>

namespace boltfall::test {

struct ShippedLevel {
  puzzle::LevelList list;
  int index;
};

#ifdef __SANITIZE_ADDRESS__
inline const auto kReplaySpread = ::testing::Values(ShippedLevel{puzzle::LevelList::Normal, 4});
#else
inline const auto kReplaySpread = ::testing::Values(ShippedLevel{puzzle::LevelList::Normal, 4},
                                                    ShippedLevel{puzzle::LevelList::Normal, 259},
                                                    ShippedLevel{puzzle::LevelList::Hard, 25});
#endif

inline std::string ShippedLevelName(const ::testing::TestParamInfo<ShippedLevel>& info) {
  return std::string(puzzle::LevelListFolder(info.param.list)) + "_" + std::to_string(info.param.index + 1);
}

}  // namespace boltfall::test
