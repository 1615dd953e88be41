// Scenes by name. A scene is a builder that creates its objects; loading one replaces every
// object that is not kept, at the start of the next frame.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rt {

class Engine;

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }
  // The named scene replaces the current one at the start of the next frame. Unknown names throw.
  void LoadSceneAsync(const std::string& name);
  // Replaces the current scene now (used at launch and by tests).
  void LoadScene(const std::string& name);
  const std::string& activeScene() const { return active_; }
  int loadCount() const { return loadCount_; }
  // Called after every load, with the scene's name.
  std::vector<std::function<void(const std::string&)>> sceneLoaded;

  // Performs a pending asynchronous load; called by the Engine at the start of a frame.
  void ApplyPending();

 private:
  Engine& engine_;
  std::map<std::string, Builder> builders_;
  std::string active_, pending_;
  int loadCount_ = 0;
};

}  // namespace rt
