/*
 * Keeps scene builders by name and runs one between the engine's BeginBuild and EndBuild, at once
 * or from a pending request.
 */
#include "runtime/core/scene_manager.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "runtime/core/engine.h"

namespace rt {

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

void SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Has(name)) throw std::invalid_argument("LoadSceneAsync: no scene named '" + name + "'");
  pending_ = name;
}

void SceneManager::LoadScene(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) throw std::invalid_argument("LoadScene: no scene named '" + name + "'");
  // Cleared before the builder runs, so a load the builder itself requests stays pending.
  pending_.clear();
  engine_.ClearScene();
  engine_.BeginBuild();
  it->second(engine_);
  active_ = name;
  ++loadCount_;
  engine_.EndBuild();
  spdlog::info("Scene loaded: {}", name);
  // Iterates over a copy, since a listener may change sceneLoaded.
  auto listeners = sceneLoaded;
  for (auto& f : listeners) f(name);
}

void SceneManager::ApplyPending() {
  if (pending_.empty()) return;
  // LoadScene clears pending_, so the name must live elsewhere.
  std::string name = std::move(pending_);
  pending_.clear();
  LoadScene(name);
}

}  // namespace rt
