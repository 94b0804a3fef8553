/*
 * Checks that the fixed, normal and late update phases visit the right components in the right
 * order. The first test looks at the set of phases computed for a type; the others run an engine
 * with components of several types that write to one journal and compare it line by line. Add
 * creates the components in a known order, which matters because every expected journal depends on
 * creation order. Hooks on some types add or destroy components in the middle of a phase.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {
namespace {

namespace P = ComponentPhases;

// Each phase walks only the components whose type overrides it, so the
// journal below is kept by types that override different phases.
struct Journal {
  std::vector<std::string> lines;
  void Put(const std::string& id, const char* what) {
    std::string line = id;
    line += '.';
    line += what;
    lines.push_back(line);
  }
};

struct Named : Component {
  Journal* journal = nullptr;
  std::string id;
  // Run right after the entry of their phase is written, so a test can change the set of
  // components while the engine is walking it.
  std::function<void(Named&)> onUpdate, onLateUpdate;
};

struct Updates : Named {
  void Update() override {
    journal->Put(id, "Update");
    if (onUpdate) onUpdate(*this);
  }
};
struct LateUpdates : Named {
  void LateUpdate() override {
    journal->Put(id, "LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
  }
};
// Takes Update from its base and overrides the other two itself, so an inherited override has to
// count for the set to be complete.
struct Both : Updates {
  void FixedUpdate() override { journal->Put(id, "FixedUpdate"); }
  void LateUpdate() override { journal->Put(id, "LateUpdate"); }
};
struct Quiet : Named {};
// Overrides the engine cannot name from outside still count.
class Hidden : public Component {
  void Update() override {}
};

TEST(ComponentPhases, AreTheCallbacksTheTypeOverrides) {
  struct Case {
    const char* type;
    // Sets of bits, one for each phase, with 0 for a type that overrides none.
    std::uint8_t phases, expected;
  };
  const Case cases[] = {
      {"Component", PhasesOverriddenBy<Component>(), 0},
      {"Quiet", PhasesOverriddenBy<Quiet>(), 0},
      {"Updates", PhasesOverriddenBy<Updates>(), P::kUpdate},
      {"LateUpdates", PhasesOverriddenBy<LateUpdates>(), P::kLateUpdate},
      {"Both (Update inherited)", PhasesOverriddenBy<Both>(), P::kAll},
      {"Hidden (private override)", PhasesOverriddenBy<Hidden>(), P::kUpdate},
  };
  // Compared as int because std::uint8_t is a character type and would be printed as one in a
  // failure.
  for (const Case& c : cases) EXPECT_EQ(int(c.phases), int(c.expected)) << c.type;
}

struct ComponentPhasesRun : EngineTest {
  Journal j;  // outlives the engine, which is torn down first

  // Frames of one fixed step each, so every phase runs every frame.
  void Frames(int n) { engine->Run(n, engine->clock().fixedDeltaTime); }

  template <typename T>
  T* Add(const std::string& id, GameObject* on = nullptr) {
    // Without a given object, a new one named after the id is created. The journal may be set
    // after AddComponent because these types override only the update phases, and those run no
    // earlier than the next frame.
    auto* c = (on ? on : engine->CreateObject(id))->AddComponent<T>();
    c->journal = &j;
    c->id = id;
    return c;
  }
};

TEST_F(ComponentPhasesRun, EachPhaseKeepsCreationOrderAcrossTypes) {
  Add<Both>("a");
  Add<Quiet>("q");
  Add<Updates>("b");
  Add<LateUpdates>("c");
  Add<Both>("d");
  // Made by the loader's factory and handed over as a plain component.
  TypeRegistry types;
  types.RegisterComponent<LateUpdates>("LateUpdates", NoFields);
  // The cast is not checked at run time; it holds because the factory was registered for
  // LateUpdates just above.
  auto* e =
      static_cast<LateUpdates*>(engine->CreateObject("e")->AddComponent(types.FindComponent("LateUpdates")->create()));
  e->journal = &j;
  e->id = "e";
  // Made without its type known: visited in every phase, as before.
  auto* f = static_cast<Updates*>(engine->CreateObject("f")->AddComponent(std::unique_ptr<Component>(new Updates)));
  f->journal = &j;
  f->id = "f";

  Frames(1);
  // Entries are grouped by phase and, within one, follow creation across types: a, b, d, f in
  // Update mixes Both and Updates. q never appears. f is visited in every phase, yet shows only in
  // Update, since the callbacks it inherits from Component write nothing.
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"a.FixedUpdate", "d.FixedUpdate", "a.Update", "b.Update", "d.Update", "f.Update",
                                      "a.LateUpdate", "c.LateUpdate", "d.LateUpdate", "e.LateUpdate"}));
}

TEST_F(ComponentPhasesRun, ComponentAddedDuringAPhaseJoinsFromItsFirstFrame) {
  auto* spawner = Add<LateUpdates>("s");
  spawner->onLateUpdate = [&](Named& self) {
    self.onLateUpdate = nullptr;
    Add<LateUpdates>("late");
    Add<Updates>("early");
  };
  Frames(2);
  // The first frame holds only s.LateUpdate: "late" is added while that phase is being walked and
  // must not join the walk. Both newcomers begin in the second frame, and "late" comes after "s"
  // as the younger one.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"s.LateUpdate", "early.Update", "s.LateUpdate", "late.LateUpdate"}));
}

TEST_F(ComponentPhasesRun, ComponentDestroyedDuringAPhaseFinishesTheFrameThenLeaves) {
  auto* killer = Add<Updates>("k");
  auto* a = Add<Both>("a");
  auto* b = Add<LateUpdates>("b");
  auto* after = Add<Updates>("z");
  // A full frame first, so everything has started before the destruction is tried.
  Frames(1);
  j.lines.clear();
  killer->onUpdate = [&](Named& self) {
    self.onUpdate = nullptr;
    // One destroys a whole object and the other a single component; both must take effect at the
    // same point of the frame.
    GameObject::Destroy(a->gameObject());
    GameObject::Destroy(b);
  };
  Frames(2);
  // The first six entries are the frame of the destruction, in which a and b still get the phases
  // that come after k's Update. The second frame has only k and z, still in order after the gap
  // between them has closed.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.FixedUpdate", "k.Update", "a.Update", "z.Update", "a.LateUpdate",
                                               "b.LateUpdate", "k.Update", "z.Update"}));
  EXPECT_EQ(engine->FindObjectOfType<Updates>(), killer);
  (void)after;
}

TEST_F(ComponentPhasesRun, InactiveObjectsAndDisabledComponentsAreSkipped) {
  auto* a = Add<Both>("a");
  auto* b = Add<Updates>("b");
  Frames(1);
  j.lines.clear();
  // Two different switches, the object's and the component's own, and either must silence every
  // phase.
  a->gameObject()->SetActive(false);
  b->SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(j.lines.empty());
  a->gameObject()->SetActive(true);
  b->SetEnabled(true);
  Frames(1);
  // Coming back does not move a component to the end: a is still updated before b, as they were
  // created.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate"}));
}

}  // namespace
}  // namespace engine::testing
