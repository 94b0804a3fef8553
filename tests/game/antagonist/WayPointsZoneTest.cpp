// Which zones Rod may go to and look into, and where he comes into a scene.

#include <gtest/gtest.h>

#include "RodFixture.h"
#include "engine/scene/SceneAssets.h"
#include "game/antagonist/FloodgateHatch.h"
#include "game/core/GameManager.h"
#include "game/core/PuzleProgress.h"
#include "game/world/Door.h"

namespace velorin::test {
namespace {

// The hatch of a flooded passage, as far as the zone behind it asks.
class HatchStandIn : public engine::Component, public FloodgateHatch {
 public:
  // True means the hatch has not been used yet, which keeps the zone behind it shut.
  bool available = true;
  bool HatchInteractionAvailable() const override { return available; }
};

// The puzzle registry's answer about solved puzzles.
class ProgressStandIn : public PuzleProgress {
 public:
  // The claim lasts as long as the object, so a test can take the registry away by ending the
  // scope that holds it.
  ProgressStandIn() { ClaimPuzleProgress(); }
  ~ProgressStandIn() { ReleasePuzleProgress(); }
  ProgressStandIn(const ProgressStandIn&) = delete;
  ProgressStandIn& operator=(const ProgressStandIn&) = delete;
  // Exactly one puzzle counts as solved at a time; setting solved to another replaces the earlier
  // one.
  bool IsCompleted(PuzleName puzle) const override { return puzle == solved; }
  PuzleName solved = PuzleName::NONE;
};

class WayPointsZones : public RodFixture {
 protected:
  // Calls the base first so that Rod's own messages still reach decisions. The category of a
  // matching warning is kept because it carries the name of the zone's object.
  void OnLogLine(const LogLine& line) override {
    RodFixture::OnLogLine(line);
    if (line.level >= engine::LogLevel::Warning && line.message.find("compuerta") != std::string::npos)
      hatchWarnings.push_back(line.category);
  }
  Door* LockedDoor(const std::string& name) {
    auto* d = engine->CreateObject(name)->AddComponent<Door>();
    d->state = ContainerState::CLOSED_WITH_KEY;
    return d;
  }
  std::vector<std::string> hatchWarnings;  // the objects that said they lack a hatch
};

// With a single start point the choice can have only one result. Rod is moved more than 13 m away
// before each start, so a start that left him where he was would fail.
TEST_F(WayPointsZones, ASceneWithOneStartPointAlwaysPlacesRodThere) {
  Floor();
  Zone("Room", {0, 1.5f, 0}, {30, 3, 30});
  StartPoint({4, 0, -3});
  StartRod();
  for (int i = 0; i < 5; ++i) {
    rod->Teleport({-6, 0, 6});
    scene->StartRodInNewScene();
    engine->Step(kStep);
    EXPECT_LT(FlatDistance(rod->transform()->position(), {4, 0, -3}), 0.05f) << "start " << i;
  }
}

// The start room and the works are both shut, the works because no puzzle registry exists here.
// That leaves the yard as the answer even when its own connections are asked for.
TEST_F(WayPointsZones, WithEveryOtherZoneShutRodsOwnZoneIsTheOnlyChoice) {
  Floor();
  auto* yard = Zone("Yard", {0, 1.5f, 0}, {10, 3, 10});
  auto* startRoom = Zone<WayPointsStartRoomZone>("StartRoom", {10, 1.5f, 0}, {10, 3, 10});
  auto* works = Zone<WayPointsZoneLockedByObras>("Works", {-10, 1.5f, 0}, {10, 3, 10});
  yard->connectedZones = {engine::Handle<WayPointsZoneBehaviour>(startRoom),
                          engine::Handle<WayPointsZoneBehaviour>(works)};
  StartPoint({0, 0, 0});
  scene->startZone = yard;
  StartRod();
  // Checked first, so that the yard wins because the others are refused and not because they were
  // never listed.
  ASSERT_EQ(scene->zones.size(), 3u) << "every zone registered itself";
  // The choice is random, so one draw could miss a wrongly admitted zone; five make that less
  // likely.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(scene->GetRandomZone(), yard);
    EXPECT_EQ(scene->GetRandomZoneConnection(yard), yard);
  }
}

TEST_F(WayPointsZones, TheStoreOpensAsSoonAsAnyOneOfItsThreeDoorsIsUnlocked) {
  auto* store = Zone<WayPointsZoneStore>("Store", {0, 1.5f, 0}, {10, 3, 10});
  Door* doors[] = {LockedDoor("Front"), LockedDoor("Back"), LockedDoor("Side")};
  // The zone holds the doors' game objects, not their Door components.
  store->door = doors[0]->gameObject();
  store->door2 = doors[1]->gameObject();
  store->door3 = doors[2]->gameObject();
  EXPECT_FALSE(store->IsAccesible()) << "all three locked";
  // Each round locks all three again before opening one, so every door is shown to be enough by
  // itself. The engine is not stepped in between: the answer follows the doors' present states.
  for (Door* unlocked : doors) {
    SCOPED_TRACE(unlocked->gameObject()->name());
    for (Door* d : doors) d->state = ContainerState::CLOSED_WITH_KEY;
    unlocked->state = ContainerState::CLOSED;
    EXPECT_TRUE(store->IsAccesible());
  }
}

TEST_F(WayPointsZones, BehindTheHatchRodMayGoOnceTheHatchHasBeenUsed) {
  auto* passage = Zone<WayPointsZoneLockedByCompuerta>("Passage", {0, 1.5f, 0}, {10, 3, 10});
  auto* hatch = engine->CreateObject("Hatch")->AddComponent<HatchStandIn>();
  // Set before the step, because the step is when a zone without a hatch logs its warning, as the
  // unguarded one below does.
  passage->door = hatch->gameObject();
  engine->Step(kStep);
  EXPECT_FALSE(passage->IsAccesible()) << "the hatch still offers its interaction";
  hatch->available = false;
  EXPECT_TRUE(passage->IsAccesible()) << "used: asked afresh, open at once";
  EXPECT_TRUE(hatchWarnings.empty());

  auto* unguarded = Zone<WayPointsZoneLockedByCompuerta>("Unguarded", {10, 1.5f, 0}, {10, 3, 10});
  engine->Step(kStep);
  EXPECT_TRUE(unguarded->IsAccesible()) << "no hatch holds it shut";
  // Comparing the whole list also proves that the warning came once and that the guarded passage
  // gave none.
  EXPECT_EQ(hatchWarnings, std::vector<std::string>{"Unguarded"}) << "and the log says which zone lacks one";
}

TEST_F(WayPointsZones, BehindTheWorksRodMayGoOnlyOnceTheCraneHasClearedThem) {
  auto* works = Zone<WayPointsZoneLockedByObras>("Works", {0, 1.5f, 0}, {10, 3, 10});
  EXPECT_FALSE(works->IsAccesible()) << "no puzzle registry: nothing is solved";
  {
    // The registry lives only inside this block. Its destructor withdraws the claim, and the check
    // after the block shows that the zone does not remember an earlier yes.
    ProgressStandIn progress;
    progress.solved = PuzleName::CUT_WIRE;
    EXPECT_FALSE(works->IsAccesible()) << "another puzzle solved";
    progress.solved = PuzleName::ACTIVAR_GRUA;
    EXPECT_TRUE(works->IsAccesible());
  }
  EXPECT_FALSE(works->IsAccesible()) << "the registry gone, the works stand again";
}

TEST_F(WayPointsZones, SceneFilesNameTheHatchAndWorksZonesAndTheHatchZonesDoor) {
  // The door field holds 1, the id of the Hatch object, and loading has to turn that number into a
  // handle to the object.
  const std::string text = R"({"kind": "scene", "version": 1, "objects": [
    {"name": "Hatch", "id": 1},
    {"name": "Passage", "components": [{"type": "WayPointsZoneLockedByCompuerta", "fields": {"door": 1}}]},
    {"name": "Works", "components": [{"type": "WayPointsZoneLockedByObras", "fields": {"connectedZones": []}}]}]})";
  // Uses the type registry of the installed scene assets, so the zone names must have been
  // registered there by the game's own setup.
  engine::SceneLoader loader(engine->GetSystem<engine::SceneAssets>()->types());
  engine::LoadResult loaded = loader.LoadScene(*engine, "zones.json", text);
  ASSERT_TRUE(loaded.ok) << (loaded.faults.empty() ? "" : loaded.faults[0].ToString());
  auto passages = engine->FindObjectsOfType<WayPointsZoneLockedByCompuerta>();
  ASSERT_EQ(passages.size(), 1u);
  ASSERT_TRUE(passages[0]->door);
  EXPECT_EQ(passages[0]->door->name(), "Hatch");
  EXPECT_EQ(engine->FindObjectsOfType<WayPointsZoneLockedByObras>().size(), 1u);
}

TEST_F(WayPointsZones, TheEnableRodZoneStartsNothingDuringTheTutorialOrWithRodAlreadyActive) {
  Floor();
  auto* garden = Zone<WayPointsZoneEnableRod>("Garden", {0, 1.5f, 0}, {10, 3, 10});
  StartPoint({3, 0, 3});
  // Builds the mesh directly instead of calling StartRod, which would already start Rod and spoil
  // the first case.
  ASSERT_TRUE(surface->Build());
  engine->Step(kStep);
  engine::GameObject* managerObject = engine->CreateObject("GameManager");
  managerObject->SetActive(false);  // its start-up would load the start-up scene
  GameManager* gm = managerObject->AddComponent<GameManager>();
  // Set by hand for the zone to find, and cleared at the end because the static pointer would
  // otherwise outlast this test's manager.
  GameManager::instance = gm;

  struct Case {
    const char* what;
    bool tutorial;
    bool rodActive;
    bool starts;
  };
  const Case cases[] = {
      {"the tutorial places Rod itself", true, false, false},
      {"Rod is already about", false, true, false},
      {"first entry, no tutorial", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag stays set after a start, so each case clears it. The case that starts Rod comes
    // last and leaves it set, which the check after the loop relies on.
    garden->rodEnabled = false;
    gm->tutorialEnabled = c.tutorial;
    rod->Teleport({-4, 0, -4});
    rod->gameObject()->SetActive(c.rodActive);
    garden->OnPlayerEntered();
    EXPECT_EQ(garden->rodEnabled, c.starts);
    // Rod ends up active if he already was or if the zone started him; in the tutorial case
    // neither holds and he stays off.
    EXPECT_EQ(rod->gameObject()->activeSelf(), c.rodActive || c.starts);
    if (c.starts) {
      EXPECT_LT(FlatDistance(rod->transform()->position(), {3, 0, 3}), 0.05f) << "at his start point";
    }
  }
  // Rod is switched off but rodEnabled is still true, so this entry must do nothing; only the flag
  // can be holding it back.
  rod->gameObject()->SetActive(false);
  garden->OnPlayerEntered();
  EXPECT_FALSE(rod->gameObject()->activeSelf()) << "once per scene load";
  GameManager::instance = nullptr;
}

}  // namespace
}  // namespace velorin::test
