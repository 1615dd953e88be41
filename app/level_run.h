// `--headless --level LIST/NNN [--solution | --taps FILE] [--screenshot FILE.png]`: plays one
// level to its end, prints "won FRAMES" or "lost FRAMES" and returns 0 only on a win.
#pragma once
#include <filesystem>

#include "platform/command_line.h"
#include "runtime/core/engine.h"

int RunLevelHeadless(rt::Engine& engine, const platform::CommandLine& line, const std::filesystem::path& levelsRoot);
