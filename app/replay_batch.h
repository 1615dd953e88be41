// Recorded solutions replayed for the level tools: every level given, at every pace given, each in
// a fresh game (headless, real physics, a record in memory), one line per replay on stdout.
#pragma once
#include <filesystem>

#include "platform/command_line.h"

// Returns the exit status: 0 when every replay won, 1 otherwise.
int RunReplayBatch(const platform::CommandLine& line, const std::filesystem::path& gameDataDir);
