// `--headless --level LIST/NNN [--solution [--levels N] | --taps FILE] [--screenshot FILE.png]`:
// plays one level to its end, prints "won FRAMES", "lost FRAMES" or "unfinished FRAMES" (the frames
// ran out) and returns 0 only on a win (see VerdictOf). With --levels, plays that many levels of the
// list in turn (stopping at the first loss or the list's end), each line also naming the level and
// the resident memory after it.
#pragma once
#include <filesystem>

#include "platform/command_line.h"
#include "runtime/core/engine.h"

int RunLevelHeadless(rt::Engine& engine, const platform::CommandLine& line, const std::filesystem::path& levelsRoot);
