/*
 * Picks the player data folder in two steps: the environment is gathered into plain inputs, then
 * ChooseDataDir decides from those alone, so the choice can be tested without changing variables.
 */
#include "runtime/io/data_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace rt {

namespace {

std::string Env(const char* name) {
  // A null name, an unset variable and an empty one all come out as "", meaning not given.
  const char* value = name ? std::getenv(name) : nullptr;
  return value ? value : "";
}

}  // namespace

DataDirInputs DataDirInputsFromEnvironment(std::string option, const char* overrideVariable) {
  return {std::move(option), Env(overrideVariable), Env("XDG_DATA_HOME"), Env("HOME")};
}

std::filesystem::path ChooseDataDir(const std::string& gameName, const DataDirInputs& inputs) {
  namespace fs = std::filesystem;
  // The option and the override are used as they stand; only the two shared locations below get
  // gameName appended.
  if (!inputs.option.empty()) return fs::path(inputs.option);
  if (!inputs.envOverride.empty()) return fs::path(inputs.envOverride);
  if (!inputs.xdgDataHome.empty() && fs::path(inputs.xdgDataHome).is_absolute())
    return fs::path(inputs.xdgDataHome) / gameName;
  if (!inputs.home.empty()) return fs::path(inputs.home) / ".local" / "share" / gameName;
  throw std::runtime_error("no folder for player data: HOME is not set; give a data folder on the command line");
}

void EnsureDataDir(const std::filesystem::path& folder) {
  std::error_code ec;
  // With the error_code overload a failure lands in ec, so the message can name the folder.
  std::filesystem::create_directories(folder, ec);
  if (ec) throw std::runtime_error("cannot create the data folder " + folder.string() + ": " + ec.message());
  if (!std::filesystem::is_directory(folder, ec))
    throw std::runtime_error("the data folder " + folder.string() + " exists but is not a folder");
}

}  // namespace rt
