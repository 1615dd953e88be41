// Where a game keeps its player data (preference store, event logs), by precedence: a command-line
// folder, the game's own environment variable, $XDG_DATA_HOME/<game>/, ~/.local/share/<game>/.
#pragma once
#include <filesystem>
#include <string>

namespace rt {

// The places a data folder can come from; empty means "not given".
struct DataDirInputs {
  std::string option;       // command-line folder
  std::string envOverride;  // value of the game's own variable (e.g. BOLTFALL_DATA_DIR)
  std::string xdgDataHome;  // $XDG_DATA_HOME; ignored unless absolute, as the XDG rules say
  std::string home;         // $HOME
};

// Reads the environment part of the inputs (overrideVariable, XDG_DATA_HOME, HOME).
DataDirInputs DataDirInputsFromEnvironment(std::string option, const char* overrideVariable);

// The folder the inputs select, without touching the disk. Throws std::runtime_error when none
// can be chosen (no option, no variables and no HOME).
std::filesystem::path ChooseDataDir(const std::string& gameName, const DataDirInputs& inputs);

// Creates the folder (and its parents) when absent; throws std::runtime_error naming the folder when
// it cannot be created or is not a folder.
void EnsureDataDir(const std::filesystem::path& folder);

}  // namespace rt
