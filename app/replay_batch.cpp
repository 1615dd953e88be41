#include "app/replay_batch.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <exception>
#include <string>

#include "runtime/render/art_image.h"
#include "scenes/game_scene.h"
#include "scenes/game_scene_run.h"
#include "scenes/level_replay.h"

namespace {

struct ReplayTarget {
  std::string levelsRoot;
  boltfall::LevelChoice choice;
};

// "normal/003" is a shipped level; ROOT/normal/003.json a level file of the levels folder ROOT.
ReplayTarget TargetOf(const std::string& level, const std::filesystem::path& shippedLevels) {
  if (!level.ends_with(".json")) return {shippedLevels.string(), boltfall::ParseLevelChoice(level)};
  const std::filesystem::path path = std::filesystem::absolute(level).lexically_normal();
  return {path.parent_path().parent_path().string(),
          boltfall::ParseLevelChoice(path.parent_path().filename().string() + "/" + path.stem().string())};
}

}  // namespace

int RunReplayBatch(const platform::CommandLine& line, const std::filesystem::path& gameDataDir) {
  // The game's information lines would bury the faults on stderr.
  spdlog::set_level(spdlog::level::warn);
  // Nothing is shown, saved or read back from a picture here: the plates, the board and the popups
  // keep their sizes unpainted, the larger part of a replay's time otherwise.
  rt::StopPaintingArt();
  const std::string catalogue = (gameDataDir / "catalogue.json").string();
  bool allWon = true;
  for (const std::string& level : line.replayLevels)
    for (int pace : line.paces) {
      boltfall::GameReplay replay;
      const char* verdict = "error";
      try {
        const ReplayTarget target = TargetOf(level, gameDataDir / "levels");
        replay = boltfall::ReplayInGame(target.levelsRoot, catalogue, target.choice, pace);
        verdict = boltfall::VerdictOf(replay.outcome).word;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "boltfall: %s: %s\n", level.c_str(), e.what());
      }
      allWon = allWon && replay.won;
      std::printf("replay pace %d %s frames %d retries %d plates_left %d level %s\n", pace, verdict, replay.frames,
                  replay.retries, replay.platesLeft, level.c_str());
      std::fflush(stdout);
    }
  return allWon ? 0 : 1;
}
