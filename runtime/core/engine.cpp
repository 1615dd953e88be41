/*
 * Owns the objects and drives the frame: posted tasks, scene changes, input, Start hooks, Updates,
 * routines, system ticks, physics steps and finally queued destruction. Creation goes through
 * NewObject; Instantiate wraps it in a build, and the outermost EndBuild refreshes the queued
 * objects, which fires their hooks. Destruction has two stages: DestroyNow runs the closing hooks
 * and marks objects dead, then Compact frees them. The lists components_ and updaters_ keep dead
 * entries until FlushDestroyQueue at the end of the frame, so loops can walk them by index.
 */
#include "runtime/core/engine.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>


namespace rt {

namespace {
// One value per thread: Active() gives null on a thread where no engine was built or has run a
// frame.
thread_local Engine* g_active = nullptr;
// At most this many physics steps per frame, so a long frame cannot snowball.
constexpr int kMaxPhysicsStepsPerFrame = 5;
}  // namespace

// The mutex guards tasks, which other threads may append to while the engine's thread drains them.
struct Engine::MainThreadQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> tasks;
};

Engine::Engine(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      scenes_(*this),
      routines_(time_),
      mainThread_(std::make_unique<MainThreadQueue>()) {
  // The members already hold the size; this call passes it on to the camera.
  SetScreenSize(screenWidth, screenHeight);
  InstallDefaultServices(services_);
  g_active = this;
}

Engine::~Engine() {
  // Scene objects go first, while every subsystem they may talk to still exists.
  for (auto& go : objects_)
    if (go && go->IsAlive() && !go->transform().parent()) DestroyNow(go.get());
  objects_.clear();
  assets_.clear();
  // An engine built later may have become the active one, and it must stay so.
  if (g_active == this) g_active = nullptr;
}

Engine* Engine::Active() { return g_active; }

size_t Engine::NextSystemSlot() {
  // The counter is shared by all engines and atomic, so concurrent callers get different slots: 0,
  // 1, 2 and so on.
  static std::atomic<size_t> next{0};
  return next++;
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  camera_.pixelWidth = width;
  camera_.pixelHeight = height;
}

GameObject* Engine::NewObject(std::string name, Transform* parent, bool asset) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name), asset);
  // The list owns the object through a unique_ptr, so this pointer stays valid when the list
  // grows.
  GameObject* go = owned.get();
  (asset ? assets_ : objects_).push_back(std::move(owned));
  if (parent) go->transform().SetParent(parent, false);
  return go;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, false); }

GameObject* Engine::CreateTemplate(std::string name, Blueprint blueprint, const std::string& folder) {
  GameObject* go = NewObject(std::move(name), nullptr, true);
  go->blueprint_ = std::make_shared<const Blueprint>(std::move(blueprint));
  (*go->blueprint_)(*go);
  // A folder can hold several templates. One made with an empty folder name is not found by
  // LoadAll.
  if (!folder.empty()) folders_.emplace(folder, go);
  return go;
}

// Runs the blueprint again on a new object instead of copying fields. Of later changes to the
// original, just its name and activeSelf_ carry over.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  if (!original.blueprint_) throw std::logic_error("Instantiate: '" + original.name + "' was not built from a blueprint");
  // Holds refreshes back until the whole object is built, so Awake does not run on a half-made
  // one.
  BeginBuild();
  GameObject* go = NewObject(original.name, parent, false);
  go->blueprint_ = original.blueprint_;
  go->activeSelf_ = original.activeSelf_;
  (*go->blueprint_)(*go);
  EndBuild();
  return go;
}

Component* Engine::InstantiateComponent(const Component& original, Transform* parent) {
  // The counterpart is found by position: the third component of the original matches index 2 of
  // the copy. This needs the blueprint to add components in the same order each time.
  const auto& list = original.gameObject().components();
  size_t index = 0;
  while (index < list.size() && list[index].get() != &original) ++index;
  GameObject* copy = Instantiate(original.gameObject(), parent);
  if (index >= copy->components().size())
    throw std::logic_error("Instantiate: blueprint of '" + original.name() + "' built a different object");
  return copy->components()[index].get();
}

void Engine::EndBuild() {
  // Builds nest: with a depth of 2 the inner end leaves 1 and returns, and the outer end does the
  // refreshing.
  if (--buildDepth_ > 0) return;
  // Refreshing may build again (Awake creating objects): take the queue first.
  // An object already visited in this pass had its whole subtree refreshed with it, and changes
  // made since (outside a build) refreshed themselves at once: refreshing it again does nothing.
  while (!refreshQueue_.empty()) {
    auto queue = std::move(refreshQueue_);
    refreshQueue_.clear();
    ++refreshPass_;
    for (auto& r : queue)
      if (GameObject* go = r.get(); go && go->refreshPass_ != refreshPass_) go->RefreshTree(refreshPass_);
  }
}

void Engine::Destroy(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
  // The same component may be queued twice; after the first destruction its second Ref yields null
  // and is skipped.
  if (component && component->IsAlive()) componentDestroyQueue_.push_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  DestroyNow(object);
  Compact();
}

void Engine::DestroyImmediate(Component* component) {
  if (component && component->IsAlive()) DestroyNow(component);
}

void Engine::DestroyNow(Component* component) {
  // Fetched first, because the erase below frees the component.
  GameObject& owner = component->gameObject();
  component->Destroyed();
  componentsDirty_ = updatersDirty_ = true;
  auto& list = owner.components_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; }), list.end());
}

void Engine::DestroyNow(GameObject* object) {
  std::vector<GameObject*> subtree;
  object->VisitTree(true, [&](GameObject& go) {
    subtree.push_back(&go);
    return true;
  });
  // Closing hooks run for the whole subtree before an object in it expires, so OnDestroy can still
  // reach its parent and children.
  for (GameObject* go : subtree)
    for (auto& c : go->components_) c->Destroyed();
  componentsDirty_ = updatersDirty_ = true;
  object->transform().DetachFromParent();
  // Links are cut by hand because the memory stays until Compact, and no dead object should lead
  // to another.
  for (GameObject* go : subtree) {
    go->Expire();
    go->transform_.children_.clear();
    go->transform_.parent_ = nullptr;
  }
  objectsDirty_ = true;
}

void Engine::Compact() {
  if (!objectsDirty_) return;
  objectsDirty_ = false;
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
  std::erase_if(assets_, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
  for (auto it = folders_.begin(); it != folders_.end();) {
    // The asset may have been freed just above, so the stored pointer is compared and not
    // dereferenced.
    bool alive = std::any_of(assets_.begin(), assets_.end(), [&](auto& a) { return a.get() == it->second; });
    it = alive ? std::next(it) : folders_.erase(it);
  }
}

void Engine::FlushDestroyQueue() {
  // Closing hooks may queue more destruction. The queues are moved out before they are walked, and
  // the loop repeats until both stay empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& r : components)
      if (Component* c = r.get()) DestroyNow(c);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objects)
      if (GameObject* go = r.get()) DestroyNow(go);
  }
  Compact();
  if (componentsDirty_) std::erase_if(components_, [](const Ref<Component>& r) { return r.get() == nullptr; });
  if (updatersDirty_)
    std::erase_if(updaters_, [](const Updater& u) {
      const Component* c = u.component.get();
      return !c || !c->updates_;
    });
  componentsDirty_ = updatersDirty_ = false;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* t = &object->transform();
  while (t->parent()) t = t->parent();
  // The mark goes on the root, so the whole tree survives ClearScene.
  t->gameObject().kept_ = true;
}

bool Engine::IsKept(const GameObject* object) const {
  const Transform* t = &object->transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().kept_;
}

void Engine::ClearScene() {
  // Roots are gathered first because closing hooks may create objects and so grow objects_ during
  // the walk.
  std::vector<GameObject*> roots;
  for (auto& go : objects_)
    if (go->IsAlive() && !go->transform().parent() && !go->kept_) roots.push_back(go.get());
  for (GameObject* go : roots)
    if (go->IsAlive()) DestroyNow(go);
  Compact();
  // components_ and updaters_ keep their dead entries until the end of the frame: a load started
  // from Update runs while the update loop walks that list by index.
}

std::vector<GameObject*> Engine::LoadAll(const std::string& folder) const {
  std::vector<GameObject*> out;
  auto [first, last] = folders_.equal_range(folder);
  for (auto it = first; it != last; ++it) out.push_back(it->second);
  return out;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (go->IsAlive() && !go->transform().parent()) out.push_back(go.get());
  return out;
}

void Engine::RunStarts() {
  const size_t updating = updaters_.size();
  // Walked by index because a Start may queue further components, which then start in this same
  // pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c) continue;
    // Cleared even if the component is now disabled and gets skipped, so that enabling it later
    // can queue it again.
    c->startQueued_ = false;
    if (!c->enabledNotified_ || c->started_) continue;
    c->started_ = true;
    if (c->updates_) updaters_.push_back({c->serial_, c});
    c->Start();
  }
  startQueue_.clear();
  // The update loop is not running: the newly started join the list in creation order.
  if (updaters_.size() > updating) {
    auto bySerial = [](const Updater& a, const Updater& b) { return a.serial < b.serial; };
    // Only the new tail is sorted, then merged: serials 2, 5, 9 with 7, 4 added become 2, 4, 5, 7,
    // 9.
    std::sort(updaters_.begin() + ptrdiff_t(updating), updaters_.end(), bySerial);
    std::inplace_merge(updaters_.begin(), updaters_.begin() + ptrdiff_t(updating), updaters_.end(), bySerial);
  }
}

void Engine::NotifyPause(bool paused) {
  // A copy, since a hook may add components and so move the list.
  std::vector<Ref<Component>> list = components_;
  for (auto& r : list)
    if (Component* c = r.get(); c && c->enabledNotified_) c->OnApplicationPause(paused);
}

void Engine::NotifyQuit() {
  std::vector<Ref<Component>> list = components_;
  for (auto& r : list)
    if (Component* c = r.get(); c && c->enabledNotified_) c->OnApplicationQuit();
}

void Engine::PostToMainThread(std::function<void()> task) {
  std::lock_guard lock(mainThread_->mutex);
  mainThread_->tasks.push_back(std::move(task));
}

void Engine::DrainMainThreadQueue() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(mainThread_->mutex);
    tasks.swap(mainThread_->tasks);
  }
  // Runs without the lock, so a task may post another one; that one waits for the next drain.
  for (auto& t : tasks) t();
}

void Engine::Frame(float dt) {
  g_active = this;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  DrainMainThreadQueue();
  scenes_.ApplyPending();
  input_.Snapshot();
  RunStarts();
  // Indexed: a hook may make another system.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnPointer();

  // Components added during Update wait for the next frame (they have not started yet).
  const size_t count = updaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i].component.get();
    // An earlier Update in this loop may have destroyed or disabled this component.
    if (c && c->started_ && c->enabledNotified_) c->Update();
  }

  routines_.Tick();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnTick(time_.deltaTime, dt);

  physicsAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small tolerance
  // keeps a rounding error from putting off a step that is due.
  while (physicsAccumulator_ + 1e-7 >= step && steps < kMaxPhysicsStepsPerFrame) {
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnFixedStep(time_.fixedDeltaTime);
    physicsAccumulator_ -= step;
    ++steps;
  }
  // Drops the time left over after a full burst: with that step, a frame of 0.2 simulates 0.1 and
  // discards the rest.
  if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0;

  FlushDestroyQueue();
}

}  // namespace rt
