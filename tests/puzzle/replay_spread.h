// A shipped level as a test parameter, and the levels the frame-by-frame replay checks play: a key
// that opens a lock, the largest board, a hard one; the sanitizer build plays the first only.
#pragma once
#include "puzzle/level_data.h"
#include "scenes/game_scene_run.h"
#include "tests/puzzle/board_fixture.h"

#include <gtest/gtest.h>

#include <functional>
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

// A frame-by-frame check over the parameter's level: its solution replayed at a quick pace (a move
// every half second, no settling), won in the end.
class ReplayCheck : public BoardFixture, public ::testing::WithParamInterface<ShippedLevel> {
 protected:
  ReplayCheck() : source(std::string(puzzle::LevelListFolder(GetParam().list)) + "/" + puzzle::LevelFileName(GetParam().index)) {}
  // Calls afterFrame with the frame's number after every frame the level is up.
  void Replay(const std::function<void(int frame)>& afterFrame) {
    const puzzle::LevelData data = puzzle::LoadLevelFile(SourceDir() + "/data/levels/" + source, source);
    OpenRoot(SourceDir() + "/data/levels", {GetParam().list, GetParam().index});
    int frame = 0;
    LevelRunOptions run;
    run.solution = &data.solution;
    run.paceFrames = 30;
    run.settleFrames = 0;
    run.afterFrame = [&] {
      if (LevelManager::Exists() && LevelManager::Ins().currentLevel) afterFrame(++frame);
    };
    const LevelRunResult result = RunLevel(engine, run);
    EXPECT_EQ(result.outcome, LevelOutcome::Won) << source << " after " << result.frames << " frames";
  }
  const std::string source;  // the level's file, for messages
};

}  // namespace boltfall::test
