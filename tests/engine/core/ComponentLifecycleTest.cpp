/*
 * Attaches recorders to game objects, steps the engine frame by frame and compares the resulting
 * journal with an exact sequence of callbacks. An entry reads "id.Callback", and all recorders of
 * a test write to the vector in the fixture, so the order between objects is checked as well.
 * AddRecorder takes care that the journal is set before the first callback can use it. The last
 * test leaves the journal aside and checks lookups through the object tree.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace engine::testing {
namespace {

// Records every callback of every recorder into one shared journal.
struct Recorder : Component {
  // Borrowed, and used by Put without a null check, so it must be set before the object becomes
  // active.
  std::vector<std::string>* journal = nullptr;
  std::string id;
  // Called after "Update" is recorded, so whatever it causes appears later in the journal.
  std::function<void(Recorder&)> onUpdate;
  void Put(const char* what) {
    std::string line = id;  // built step by step: GCC 12 warns falsely on id + "." + what
    line += '.';
    line += what;
    journal->push_back(line);
  }
  void Awake() override { Put("Awake"); }
  void OnEnable() override { Put("OnEnable"); }
  void Start() override { Put("Start"); }
  void Update() override {
    Put("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Put("LateUpdate"); }
  void OnDisable() override { Put("OnDisable"); }
  void OnDestroy() override { Put("OnDestroy"); }
};

struct ComponentLifecycle : EngineTest {
  std::vector<std::string> j;  // outlives the engine, which is torn down first
};

Recorder* AddRecorder(GameObject* o, std::vector<std::string>& journal, const std::string& id) {
  // Set the journal before Awake runs: add to an inactive object, then activate.
  bool wasActive = o->activeSelf();
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->journal = &journal;
  r->id = id;
  // Restores the earlier state, so an inactive object stays inactive and its Awake stays deferred.
  // On an active one, Awake and OnEnable run inside this call, while Start waits for the engine's
  // next frame. Recorders already on the object are disabled and enabled along with it.
  o->SetActive(wasActive);
  return r;
}

TEST_F(ComponentLifecycle, CallbacksRunInTheDocumentedOrder) {
  GameObject* o = engine->CreateObject("a");
  AddRecorder(o, j, "a");
  Frames(1);
  GameObject::Destroy(o);
  EXPECT_EQ(j.back(), "a.LateUpdate") << "destruction waits for the end of the frame";
  Frames(1);
  // The object gets one more whole frame after Destroy: the second Update and LateUpdate come
  // before OnDisable and OnDestroy. Start is not repeated.
  std::vector<std::string> expected{"a.Awake",      "a.OnEnable", "a.Start",     "a.Update", "a.LateUpdate",
                                    "a.Update",     "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
  EXPECT_EQ(j, expected);
}

TEST_F(ComponentLifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  GameObject* spawner = engine->CreateObject("spawner");
  Recorder* s = AddRecorder(spawner, j, "s");
  s->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    AddRecorder(self.engine().CreateObject("child"), j, "c");
  };
  Frames(2);
  // The child's Awake and OnEnable run at once, inside the spawner's Update, but it gets neither
  // Update nor LateUpdate in that frame. The second frame starts with c.Start, before any Update,
  // so no component is updated before it has started.
  std::vector<std::string> expected{"s.Awake",  "s.OnEnable",   "s.Start",   "s.Update",
                                    "c.Awake",  "c.OnEnable",   "s.LateUpdate", "c.Start",
                                    "s.Update", "c.Update",     "s.LateUpdate", "c.LateUpdate"};
  EXPECT_EQ(j, expected);
}

TEST_F(ComponentLifecycle, InactiveObjectDefersAwakeUntilActivated) {
  GameObject* o = engine->CreateObject("o");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->journal = &j;
  r->id.assign(1, 'o');  // not = "o": GCC 12 warns falsely on that
  Frames(2);
  EXPECT_TRUE(j.empty());
  // Activation makes up for the deferred Awake at once; the frame after it then runs as for a new
  // object.
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));
}

TEST_F(ComponentLifecycle, DeactivatingAParentDisablesTheChildren) {
  GameObject* parent = engine->CreateObject("p");
  GameObject* child = engine->CreateObject("c", parent->transform());
  AddRecorder(child, j, "c");
  Frames(1);
  j.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched, which is why activating the parent alone brings it back.
  EXPECT_TRUE(child->activeSelf());
  Frames(1);
  parent->SetActive(true);
  // The frame in between leaves no Update, and switching back on repeats neither Awake nor Start,
  // as both run once in a component's life.
  EXPECT_EQ(j, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(ComponentLifecycle, DisabledComponentGetsNoUpdates) {
  Recorder* r = AddRecorder(engine->CreateObject("o"), j, "o");
  Frames(1);
  r->SetEnabled(false);
  // Cleared after the switch, so that an entry made by disabling itself does not count as an
  // update.
  j.clear();
  Frames(3);
  EXPECT_TRUE(j.empty());
}

TEST_F(ComponentLifecycle, DestroyingAnObjectDestroysItsChildren) {
  GameObject* parent = engine->CreateObject("p");
  GameObject* child = engine->CreateObject("c", parent->transform());
  AddRecorder(child, j, "c");
  // Taken while the child is alive; it must turn false by itself once the object is gone, where a
  // plain pointer would dangle.
  Handle<GameObject> hc(child);
  Frames(1);
  GameObject::Destroy(parent);
  Frames(1);
  EXPECT_FALSE(hc);
  EXPECT_EQ(j.back(), "c.OnDestroy");
  EXPECT_TRUE(engine->objects().empty());
}

TEST_F(ComponentLifecycle, FindsComponentsOnChildrenParentsAndScenes) {
  GameObject* root = engine->CreateObject("root");
  GameObject* mid = engine->CreateObject("mid", root->transform());
  GameObject* leaf = engine->CreateObject("leaf", mid->transform());
  Recorder* r = AddRecorder(leaf, j, "r");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  // The search begins at the object itself, so the leaf's own Transform is found before its
  // parent's.
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
  EXPECT_EQ(engine->FindObjectOfType<Recorder>(), r);
  // The leaf's own flag stays on, but an inactive ancestor is enough to hide it. Passing true
  // includes inactive objects in the search.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
  EXPECT_EQ(engine->FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(engine->FindObjectOfType<Recorder>(true), r);
  // The path is relative to the root and leaves out its name; mid is still inactive here, and Find
  // does not mind.
  EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
}

}  // namespace
}  // namespace engine::testing
