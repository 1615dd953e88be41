// The engine core driven frame by frame: lifecycle order, activation, destruction, scene changes,
// routines and templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/log.h"

namespace {

constexpr float kFrame = 1.f / 60;

using Events = std::vector<std::string>;

// Records every notification as "<object>.<hook>".
struct Probe : rt::Component {
  // The log pointer comes in through the constructor because Awake runs inside AddComponent, too
  // early for a field set afterwards.
  explicit Probe(Events* log_) : log(log_) {}
  void Note(const char* hook) { log->push_back(gameObject().name + "." + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  Events* log;
};

class SceneTest : public ::testing::Test {
 protected:
  // Awake and OnEnable may already be in the event list when this returns; tests that don't care
  // about them call Take first.
  Probe* AddProbe(const std::string& name, rt::Transform* parent = nullptr) {
    return engine.CreateObject(name, parent)->AddComponent<Probe>(&events);
  }
  // Hands over the events so far and leaves the list empty, so each check sees only what happened
  // since the last one.
  Events Take() { return std::exchange(events, {}); }

  Events events;  // outlives the engine: probes still write into it while it shuts down
  rt::Engine engine;
};

TEST_F(SceneTest, LifecycleRunsInOrder) {
  Probe* p = AddProbe("A");
  // Awake and OnEnable run inside AddComponent when the object is active. Start waits for the next
  // frame and comes before the first Update.
  EXPECT_EQ(Take(), (Events{"A.Awake", "A.OnEnable"}));
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"A.Start", "A.Update"}));
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"A.Update"}));
  p->gameObject().SetActive(false);
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"A.OnDisable"}));
  p->gameObject().SetActive(true);  // no second Awake or Start
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"A.OnEnable", "A.Update"}));
  engine.Destroy(&p->gameObject());
  engine.Frame(kFrame);
  // Destroy acts at the end of the frame, so the object still gets its Update before OnDisable and
  // OnDestroy.
  EXPECT_EQ(Take(), (Events{"A.Update", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(SceneTest, ComponentsStartBeforeTheirFirstUpdateInCreationOrder) {
  AddProbe("A");
  AddProbe("B");
  Take();
  struct Spawner : rt::Component {
    Events* log;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      engine().CreateObject("C")->AddComponent<Probe>(log);  // joins next frame
    }
  };
  // The log is filled in after AddComponent, which is early enough because Spawner reads it only
  // in Update.
  engine.CreateObject("S")->AddComponent<Spawner>()->log = &events;
  engine.Frame(kFrame);
  // The starts all come before the updates: B.Start precedes A.Update. C is made during the
  // updates, so it is awoken at once but has to wait a frame for Start and Update.
  EXPECT_EQ(Take(), (Events{"A.Start", "B.Start", "A.Update", "B.Update", "C.Awake", "C.OnEnable"}));
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"C.Start", "A.Update", "B.Update", "C.Update"}));
}

// Update reaches every component whose class has one (its own or inherited), in creation order,
// however many components without one sit between them, come and go or are switched off and on.
TEST_F(SceneTest, UpdateReachesEveryComponentWithOneInCreationOrder) {
  struct Quiet : rt::Component {};  // no Update of its own
  // Has no Update of its own, only the one from Probe, so looking for an override in the final
  // class alone would miss it.
  struct Inherits : Probe {
    using Probe::Probe;
  };
  AddProbe("A");
  engine.CreateObject("Q1")->AddComponent<Quiet>();
  rt::GameObject* b = engine.CreateObject("B");
  b->AddComponent<Inherits>(&events);
  engine.CreateObject("Q2")->AddComponent<Quiet>();
  Probe* c = AddProbe("C");
  Take();
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"A.Update", "B.Update", "C.Update"}));

  c->SetEnabled(false);
  engine.CreateObject("Q3")->AddComponent<Quiet>();
  // D is added between frames, not during one, so it starts and updates in the very next frame.
  AddProbe("D");
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"C.OnDisable", "D.Awake", "D.OnEnable", "D.Start", "A.Update", "B.Update", "D.Update"}));
  c->SetEnabled(true);
  engine.Destroy(b);
  engine.Frame(kFrame);
  // C comes back to its old place between B and D, not at the end, and is not started again. B
  // still updates once, since its destruction waits for the end of the frame.
  EXPECT_EQ(Take(), (Events{"C.OnEnable", "A.Update", "B.Update", "C.Update", "D.Update", "B.OnDisable", "B.OnDestroy"}));
  engine.Frame(kFrame);
  EXPECT_EQ(Take(), (Events{"A.Update", "C.Update", "D.Update"}));
}

TEST_F(SceneTest, BuildDefersAwakeUntilTheWholeBlueprintHasRun) {
  struct Config : rt::Component {
    int value = 0;
  };
  struct Reader : rt::Component {
    int seen = -1;
    void Awake() override { seen = gameObject().GetComponent<Config>()->value; }
  };
  rt::GameObject* tmpl = engine.CreateTemplate("Thing", [](rt::GameObject& go) {
    // Reader is added before Config on purpose. If Awake ran as soon as Reader was added to the
    // copy, GetComponent would find no Config to read from.
    go.AddComponent<Reader>();
    go.AddComponent<Config>()->value = 7;
  });
  EXPECT_EQ(tmpl->GetComponent<Reader>()->seen, -1);  // templates are never notified
  rt::GameObject* copy = engine.Instantiate(*tmpl);
  EXPECT_EQ(copy->GetComponent<Reader>()->seen, 7);
}

TEST_F(SceneTest, ActivationFollowsTheHierarchy) {
  Probe* parent = AddProbe("P");
  parent->gameObject().SetActive(false);
  Take();
  Probe* child = AddProbe("C", &parent->transform());
  EXPECT_TRUE(child->gameObject().activeSelf());
  EXPECT_FALSE(child->gameObject().activeInHierarchy());
  EXPECT_EQ(Take(), Events{});  // no Awake under an inactive parent

  Probe* grandchild = AddProbe("G", &child->transform());
  grandchild->gameObject().SetActive(false);
  parent->gameObject().SetActive(true);
  // P was awoken when it was made, so it is only enabled again. C gets the Awake it missed
  // followed by OnEnable, and G stays silent because its own flag is off.
  EXPECT_EQ(Take(), (Events{"P.OnEnable", "C.Awake", "C.OnEnable"}));
  EXPECT_FALSE(grandchild->gameObject().activeInHierarchy());

  parent->gameObject().SetActive(false);
  EXPECT_EQ(Take(), (Events{"P.OnDisable", "C.OnDisable"}));

  // A disabled component is awoken with its object but not enabled.
  rt::GameObject* go = engine.CreateObject("D");
  // Inside a build the Awake and OnEnable calls are held back. Without it AddComponent would
  // enable the probe before SetEnabled(false) could take effect.
  engine.BeginBuild();
  go->AddComponent<Probe>(&events)->SetEnabled(false);
  engine.EndBuild();
  EXPECT_EQ(Take(), (Events{"D.Awake"}));
  // Finding skips the inactive objects P and C; a disabled component on an active object counts.
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), go->GetComponent<Probe>());
  // With true the search includes inactive objects, and P, the first one made, is found.
  EXPECT_EQ(engine.FindObjectOfType<Probe>(true), parent);
}

TEST_F(SceneTest, SiblingIndexMovesANodeAmongItsSiblingsClamped) {
  rt::GameObject* parent = engine.CreateObject("P");
  std::vector<rt::Transform*> kids;
  for (const char* name : {"A", "B", "C"}) kids.push_back(&engine.CreateObject(name, &parent->transform())->transform());
  auto order = [&] {
    std::string names;
    for (rt::Transform* t : parent->transform().children()) names += t->name();
    return names;
  };
  // Each case starts from A B C. Index 99 is cut to the last place, giving BCA, and -5 to the
  // first, giving BAC.
  const struct {
    int kid, index;
    const char* after;
  } cases[] = {{2, 0, "CAB"}, {2, 1, "ACB"}, {0, 2, "BCA"}, {0, 99, "BCA"}, {1, -5, "BAC"}};
  for (const auto& c : cases) {
    // Sending A, B and C to the end in turn restores that order whatever the previous case left.
    for (rt::Transform* t : kids) t->SetAsLastSibling();  // back to A B C
    kids[size_t(c.kid)]->SetSiblingIndex(c.index);
    EXPECT_EQ(order(), c.after) << c.kid << " to " << c.index;
    // The names are single letters, so a letter's position in the string is its sibling index.
    EXPECT_EQ(kids[size_t(c.kid)]->GetSiblingIndex(), order().find(kids[size_t(c.kid)]->name()));
  }
}

TEST_F(SceneTest, DeferredDestroyWaitsForTheFrameEndImmediateDoesNot) {
  Probe* parent = AddProbe("P");
  // A Ref compares equal to null once its object is destroyed, which lets the test look at it
  // after the frame without touching freed memory.
  rt::Ref<Probe> child = AddProbe("C", &parent->transform());
  rt::Ref<rt::GameObject> parentObject = &parent->gameObject();
  rt::Ref<rt::Transform> parentNode = &parent->transform();
  engine.Destroy(parentObject.get());
  engine.Destroy(parentObject.get());  // twice is harmless
  EXPECT_NE(parentObject, nullptr);
  EXPECT_NE(child, nullptr);
  engine.Frame(kFrame);
  EXPECT_EQ(parentObject, nullptr);
  EXPECT_EQ(parentNode, nullptr);
  EXPECT_EQ(child, nullptr);

  rt::Ref<Probe> now = AddProbe("N");
  rt::Ref<Probe> nowChild = AddProbe("M", &now->transform());
  Take();
  engine.DestroyImmediate(&now->gameObject());
  EXPECT_EQ(now, nullptr);
  EXPECT_EQ(nowChild, nullptr);
  // The parent goes through both hooks before its child begins, and the child goes without being
  // named in the call.
  EXPECT_EQ(Take(), (Events{"N.OnDisable", "N.OnDestroy", "M.OnDisable", "M.OnDestroy"}));

  // A component alone.
  rt::GameObject* holder = engine.CreateObject("H");
  rt::Ref<Probe> part = holder->AddComponent<Probe>(&events);
  // Destroying a component is deferred in the same way, but removes just that part; its object
  // lives on.
  engine.Destroy(part.get());
  EXPECT_NE(part, nullptr);
  engine.Frame(kFrame);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(holder->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(holder->IsAlive());
}

TEST_F(SceneTest, SceneChangeKeepsKeptObjectsOnly) {
  rt::Ref<Probe> kept, temp;
  // The function is only stored here; it builds the scene's objects when the scene is loaded.
  engine.scenes().Register("A", [&](rt::Engine& e) {
    rt::GameObject* root = e.CreateObject("Keeper");
    kept = e.CreateObject("Inner", &root->transform())->AddComponent<Probe>(&events);
    e.DontDestroyOnLoad(&kept->gameObject());  // keeps the whole root
    temp = e.CreateObject("Temp")->AddComponent<Probe>(&events);
  });
  engine.scenes().Register("B", [&](rt::Engine& e) { e.CreateObject("FromB"); });
  std::vector<std::string> loaded;
  engine.scenes().sceneLoaded.push_back([&](const std::string& name) { loaded.push_back(name); });
  engine.scenes().LoadScene("A");
  engine.Frame(kFrame);
  // Drops the events of loading A and of its first frame, so what remains later belongs to the
  // change to B.
  Take();

  engine.scenes().LoadSceneAsync("B");
  EXPECT_NE(temp, nullptr);  // not before the next frame
  engine.Frame(kFrame);
  EXPECT_EQ(temp, nullptr);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(engine.scenes().activeScene(), "B");
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
  std::vector<std::string> roots;
  for (rt::GameObject* go : engine.RootObjects()) roots.push_back(go->name);
  EXPECT_EQ(roots, (std::vector<std::string>{"Keeper", "FromB"}));
  // The old scene is torn down before the updates, so Temp gets no last Update. Inner passes
  // through the change without a second Awake or Start and just keeps updating.
  EXPECT_EQ(Take(), (Events{"Temp.OnDisable", "Temp.OnDestroy", "Inner.Update"}));
  // An unknown name is reported by the call itself, not by the frame that would have made the
  // change.
  EXPECT_THROW(engine.scenes().LoadSceneAsync("Nowhere"), std::invalid_argument);
}

// A scene loaded at once from inside Update must not disturb the rest of that frame's updates.
TEST_F(SceneTest, SceneLoadedFromUpdateLeavesKeptComponentsUpdating) {
  struct Loader : rt::Component {
    bool done = false;
    void Update() override {
      // The flag is set before the load, because LoadScene replaces the scene while this Update is
      // still running.
      if (!std::exchange(done, true)) engine().scenes().LoadScene("B");
    }
  };
  rt::Ref<Probe> kept;
  engine.scenes().Register("A", [&](rt::Engine& e) {
    // These are made before Kept, so the scene is replaced in the middle of the update walk, with
    // Kept's turn still to come.
    for (int i = 0; i < 3; ++i) e.CreateObject("Loader")->AddComponent<Loader>();
    kept = e.CreateObject("Kept")->AddComponent<Probe>(&events);
    e.DontDestroyOnLoad(&kept->gameObject());
  });
  engine.scenes().Register("B", [&](rt::Engine& e) {
    for (int i = 0; i < 5; ++i) e.CreateObject("B" + std::to_string(i))->AddComponent<Probe>(&events);
  });
  engine.scenes().LoadScene("A");
  Take();
  engine.Frame(kFrame);
  Events updates;
  for (const std::string& e : Take())
    if (e.ends_with(".Update")) updates.push_back(e);
  // Kept is neither skipped nor updated twice, and B's five new probes have to wait for the next
  // frame.
  EXPECT_EQ(updates, (Events{"Kept.Update"}));
  engine.Frame(kFrame);
  // Nothing was taken after the previous check, so the list holds this one frame, in which Kept
  // and the new B0 each update once.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Kept.Update"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "B0.Update"), 1);
}

struct Ticker : rt::Component {
  int ticks = 0;
  // Never finishes by itself; it goes on until its component is switched off or destroyed.
  rt::Routine Count() {
    for (;;) {
      co_await rt::NextFrame();
      ++ticks;
    }
  }
};

TEST_F(SceneTest, RoutinesStopWithTheirObject) {
  Ticker* t = engine.CreateObject("T")->AddComponent<Ticker>();
  t->StartRoutine(t->Count());
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  // The first frame after the start already resumes the routine, so three frames give three ticks.
  EXPECT_EQ(t->ticks, 3);
  t->gameObject().SetActive(false);
  engine.Frame(kFrame);
  t->gameObject().SetActive(true);  // a stopped routine does not come back
  engine.Frame(kFrame);
  EXPECT_EQ(t->ticks, 3);
  // The stopped routine has also left the scheduler, not merely been skipped.
  EXPECT_EQ(engine.routines().size(), 0u);

  t->StartRoutine(t->Count());
  engine.Frame(kFrame);
  EXPECT_EQ(t->ticks, 4);
  engine.DestroyImmediate(&t->gameObject());
  engine.Frame(kFrame);  // must not resume a routine of a destroyed component
  EXPECT_EQ(engine.routines().size(), 0u);

  Ticker* idle = engine.CreateObject("Idle")->AddComponent<Ticker>();
  idle->gameObject().SetActive(false);
  rt::LogCapture log;
  // An inactive object can't run routines. The start is refused with a result that tests false,
  // and one warning names the object.
  EXPECT_FALSE(idle->StartRoutine(idle->Count()));
  EXPECT_EQ(log.Count("Idle", rt::LogLevel::Warning), 1);
}

TEST_F(SceneTest, WaitsUseGameOrRealTime) {
  struct Waiter : rt::Component {
    bool game = false, real = false;
    rt::Routine Game() {
      co_await rt::WaitSeconds(0.5f);
      game = true;
    }
    rt::Routine Real() {
      co_await rt::WaitSecondsRealtime(0.5f);
      real = true;
    }
  };
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  w->StartRoutine(w->Game());
  w->StartRoutine(w->Real());
  engine.time().timeScale = 0;
  // 40 frames are about 0.67 s of real time, past the 0.5 s wait, while no game time goes by. The
  // same number of frames at normal speed then releases the game wait.
  for (int i = 0; i < 40; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(w->game);
  EXPECT_TRUE(w->real);
  engine.time().timeScale = 1;
  for (int i = 0; i < 40; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(w->game);
}

TEST_F(SceneTest, TemplatesAreCopiedByTheirBlueprintAndListedByFolder) {
  struct Marker : rt::Component {
    int value = 0;
  };
  rt::GameObject* a = engine.CreateTemplate("A", [](rt::GameObject& go) {
    go.AddComponent<Marker>()->value = 1;
    // Two components of one type let the test tell whether a copy returns the matching one or just
    // the first.
    go.AddComponent<Marker>()->value = 2;
    go.CreateChild("Child")->AddComponent<rt::Component>();
  }, "Units");
  rt::GameObject* b = engine.CreateTemplate("B", [](rt::GameObject& go) { go.SetActive(false); }, "Units");
  engine.CreateTemplate("C", [](rt::GameObject& go) { go.AddComponent<Marker>(); }, "Other");

  // Templates are listed in the order they were made, including B, which is inactive.
  EXPECT_EQ(engine.LoadAll("Units"), (std::vector<rt::GameObject*>{a, b}));
  EXPECT_EQ(engine.LoadAll<Marker>("Units").size(), 1u);  // B carries none
  EXPECT_TRUE(engine.LoadAll("Nothing").empty());
  EXPECT_EQ(engine.FindObjectOfType<Marker>(true), nullptr);  // templates are not in the scene

  rt::Transform* parent = &engine.CreateObject("Parent")->transform();
  Marker* second = a->GetComponents<Marker>()[1];
  // Instantiating a component copies its whole object and returns the counterpart of the given
  // component, here the second Marker with the value 2.
  Marker* copy = engine.Instantiate(*second, parent);
  EXPECT_EQ(copy->value, 2);
  EXPECT_NE(copy, second);
  EXPECT_EQ(copy->transform().parent(), parent);
  ASSERT_NE(copy->transform().Find("Child"), nullptr);
  copy->value = 9;
  EXPECT_EQ(second->value, 2);
  // A later copy still gets 2, since the 9 was written to the first copy and not to the template.
  EXPECT_EQ(engine.Instantiate(*a)->GetComponents<Marker>()[1]->value, 2);

  rt::GameObject* inactiveCopy = engine.Instantiate(*b);
  EXPECT_FALSE(inactiveCopy->activeSelf());
  rt::GameObject* plain = engine.CreateObject("Plain");
  // Plain was made without a blueprint, so there is nothing to build a copy from, and the call
  // throws.
  EXPECT_THROW(engine.Instantiate(*plain), std::logic_error);
}

}  // namespace
