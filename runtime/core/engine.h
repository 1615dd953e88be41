// The runtime of one game: owns the scene objects, templates, clocks and subsystems, and runs
// frames in a fixed order:
//   input snapshot -> Start of new components -> Update -> routines -> tweens and delayed calls
//   -> fixed physics steps (1/60 s) with trigger notifications -> late destroy queue.
// Drawing is the front end's job: it reads the scene after Frame() returns.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/camera.h"
#include "runtime/core/component.h"
#include "runtime/core/engine_system.h"
#include "runtime/core/game_object.h"
#include "runtime/core/input.h"
#include "runtime/core/ref.h"
#include "runtime/core/routine.h"
#include "runtime/core/scene_manager.h"
#include "runtime/core/time.h"
#include "runtime/host/services.h"

namespace rt {

class Engine {
 public:
  // Screen size in pixels (portrait by default: 1080 x 2340 halved).
  explicit Engine(int screenWidth = 540, int screenHeight = 1170);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running on this thread; static game-side registries (pools, singletons)
  // reach the scene through it. Set by the constructor, cleared by the destructor.
  static Engine* Active();

  // Runs one frame of dt real seconds (headless: a fixed 1/60).
  void Frame(float dt);
  // Work given to an rt::FrameTask runs in the frame that asks for it instead of on a worker:
  // headless frames run faster than real time, and a run then repeats frame for frame.
  void SetWorkInFrame(bool inFrame) { workInFrame_ = inFrame; }
  bool workInFrame() const { return workInFrame_; }

  // ---- Objects
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A template: an object outside the scene, built once by the blueprint and copied by
  // Instantiate. A non-empty folder registers it for LoadAll.
  GameObject* CreateTemplate(std::string name, Blueprint blueprint, const std::string& folder = "");
  // Copies a template (or any object built from a blueprint) into the scene.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Copies the component's object and returns the matching component of the copy.
  template <class T>
  T* Instantiate(const T& original, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent));
  }
  // Destroys at the end of the frame (handles stay valid until then).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // The object (a root, or the root it belongs to) survives scene loads.
  void DontDestroyOnLoad(GameObject* object);
  bool IsKept(const GameObject* object) const;

  // First live component of type T in creation order, skipping inactive ones unless asked.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const Ref<Component>& r : components_)
      if (auto* t = dynamic_cast<T*>(r.get()); t && (includeInactive || t->gameObject().activeInHierarchy())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Ref<Component>& r : components_)
      if (auto* t = dynamic_cast<T*>(r.get()); t && (includeInactive || t->gameObject().activeInHierarchy()))
        out.push_back(t);
    return out;
  }
  // Every template of a resource folder.
  std::vector<GameObject*> LoadAll(const std::string& folder) const;
  template <class T>
  std::vector<T*> LoadAll(const std::string& folder) const {
    std::vector<T*> out;
    for (GameObject* go : LoadAll(folder))
      if (T* t = go->GetComponent<T>()) out.push_back(t);
    return out;
  }
  // Root objects of the scene and the kept objects, in creation order.
  std::vector<GameObject*> RootObjects() const;

  // ---- Subsystems
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Camera& camera() { return camera_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  // The one T of this engine (an EngineSystem), made on first use from the engine or by default.
  template <class T>
  T& system() {
    const size_t slot = SystemSlot<T>();
    if (slot >= systems_.size()) systems_.resize(slot + 1);
    if (!systems_[slot]) {
      if constexpr (std::is_constructible_v<T, Engine&>)
        systems_[slot] = std::make_unique<T>(*this);
      else
        systems_[slot] = std::make_unique<T>();
      systemOrder_.push_back(systems_[slot].get());
    }
    return static_cast<T&>(*systems_[slot]);
  }
  Services& services() { return services_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  // Application notifications, forwarded to every live component.
  void NotifyPause(bool paused);
  void NotifyQuit();

  // Work that finished on another thread runs here at the start of the next frame.
  void PostToMainThread(std::function<void()> task);

  // Object construction is batched: components added while building get their Awake/OnEnable
  // when the outermost build ends, so a blueprint sets all values first.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  Component* InstantiateComponent(const Component& original, Transform* parent);
  void Register(Component* c) {
    components_.push_back(c);
    c->serial_ = ++registered_;
  }
  void QueueRefresh(GameObject* subtreeRoot) { refreshQueue_.push_back(subtreeRoot); }
  bool building() const { return buildDepth_ > 0; }
  void QueueStart(Component* c) { startQueue_.push_back(c); }
  GameObject* NewObject(std::string name, Transform* parent, bool asset);
  void Compact();
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void FlushDestroyQueue();
  // Destroys every scene object that is not kept (used by scene loads).
  void ClearScene();
  void RunStarts();
  void DrainMainThreadQueue();
  static size_t NextSystemSlot();
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }

  int screenWidth_, screenHeight_;
  Time time_;
  Input input_;
  Camera camera_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  Services services_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // by slot
  std::vector<EngineSystem*> systemOrder_;              // by creation, the order hooks run in

  std::vector<std::unique_ptr<GameObject>> objects_;  // scene objects, creation order
  std::vector<std::unique_ptr<GameObject>> assets_;   // templates
  std::multimap<std::string, GameObject*> folders_;
  std::vector<Ref<Component>> components_;  // scene components, creation order
  // The started scene components Update may still be called on, creation order: each joins when
  // it starts (so the many that never start, in inactive popups, cost a frame nothing) and
  // leaves after its first call when its class has no Update of its own.
  struct Updater {
    uint64_t serial;  // creation order
    Ref<Component> component;
  };
  std::vector<Updater> updaters_;
  uint64_t registered_ = 0;  // scene components registered so far
  bool updatersDirty_ = false;    // updaters_ holds components that left it
  bool componentsDirty_ = false;  // components_ holds destroyed components
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> refreshQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  bool objectsDirty_ = false;  // destroyed objects wait in objects_ until compaction
  int buildDepth_ = 0;
  bool workInFrame_ = false;
  uint64_t refreshPass_ = 0;  // counts the end-of-build refresh passes
  double physicsAccumulator_ = 0;
  struct MainThreadQueue;
  std::unique_ptr<MainThreadQueue> mainThread_;
};

}  // namespace rt
