// The program's command line: parsed into options, with one-line errors for anything wrong.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct CommandLine {
  bool help = false;
  bool headless = false;
  std::optional<int> frames;  // stop after this many frames
  uint32_t seed = 0;
  std::string dataDir, screenshotPath, tapsPath, scene;
  std::string level;      // "normal/003": open this level directly
  bool solution = false;  // with --level: replay the level's recorded solution
  int levels = 1;         // with --solution: play this many levels of the list, one scene load each
  // With --solution: replay every --level (LIST/NNN or a level file) at each of these paces.
  std::vector<int> paces;
  std::vector<std::string> replayLevels;  // every --level, in order (level is the first)
  std::string frameTimesPath;  // headless: write each frame's wall time here
};

// Frames a headless run plays when --frames is not given: 10 s of game time.
constexpr int kDefaultHeadlessFrames = 600;

// Parses argv[1..]; throws std::invalid_argument with a one-line message for a bad option.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string CommandLineHelp();

}  // namespace platform
