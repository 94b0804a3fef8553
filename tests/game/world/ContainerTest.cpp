// Containers: the lock and its key, the sounds and the noise of each
// movement, a movement that cannot be interrupted by interacting, and each
// kind's poses and navigation cut.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavGeometrySource.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCut.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/world/Door.h"
#include "game/world/DoubleDoor.h"
#include "game/world/Drawer.h"
#include "game/world/OneDirectionDoor.h"
#include "game/world/VerticalDoor.h"

namespace velorin {
namespace {

using test::kStep;

// Builds containers in code, with short helpers for doors, rooms and paths. The world fixture
// supplies the recorders the tests read: messages, sounds, noises and the items used.
class Containers : public test::WorldFixture {
 protected:
  // A hinged door that turns 90 degrees at an even pace, with all its sounds, a key and a
  // navigation cut. Wake comes last, after the cut is attached, because waking puts the door and
  // its cut into the starting state.
  Door* MakeDoor(ContainerState start) {
    engine::GameObject* o = Part("Door", {0, 0, 0});
    o->SetTag("Door");
    auto* door = o->AddComponent<Door>();
    door->startingState = start;
    door->openSoundClip = "door_open";
    door->closeSoundClip = "door_close";
    door->tryOpenSoundClip = "door_locked";
    door->lockedMessageKey = "message_door_locked";
    door->containerKey = PuzleItemName::LLAVES_REPUESTO;
    door->useDefaultCurve = true;
    door->openDefaultCurve = door->closeDefaultCurve = engine::Ease::Linear;
    door->rotationOpened = {0, 90, 0};
    auto* cut = o->AddComponent<engine::NavMeshCut>();
    cut->center = {0, 1, 0};
    return Wake(door);
  }
  // DeltaAngle gives a signed angle, so a wing turned the other way reads -90 instead of 270.
  float Yaw(const engine::Transform* t) const { return engine::math::DeltaAngle(0, t->localEulerAngles().y); }

  // Two rooms (x 0..7 and 7..14) joined by a doorway from z 2 to `doorwayEnd`
  // and by a far doorway at z 10..11.
  void TwoRooms(float doorwayEnd) {
    // One source holds all the boxes: a floor whose top is at height 0, and a wall at x 7 in three
    // pieces that leave the two doorways open.
    auto* level = engine->CreateObject("Level")->AddComponent<engine::NavGeometrySource>();
    // Takes two opposite corners and stores the centre and size that the source expects.
    auto box = [&](engine::Vec3 lo, engine::Vec3 hi) { level->boxes.push_back({(lo + hi) * 0.5f, hi - lo}); };
    box({0, -0.2f, 0}, {14, 0, 12});
    box({6.9f, 0, 0}, {7.1f, 2.5f, 2});
    box({6.9f, 0, doorwayEnd}, {7.1f, 2.5f, 10});
    box({6.9f, 0, 11}, {7.1f, 2.5f, 12});
    surface = engine->CreateObject("Navigation")->AddComponent<engine::NavMeshSurface>();
    ASSERT_TRUE(surface->Build());
  }
  // Whether Rod's path from one room to the other takes the near doorway.
  bool ThroughDoorway() {
    // Accepts polygons with any flag, so only the shape of the mesh and its cuts decides the path.
    dtQueryFilter f;
    f.setIncludeFlags(0xffff);
    // Both ends lie at z 2.5, level with the near doorway, so going through it is much the shorter
    // way.
    engine::NavPath path = surface->mesh()->FindPath({3, 0, 2.5f}, {11, 0, 2.5f}, f);
    EXPECT_TRUE(path.found);
    // The near doorway ends at z 3 or 4 and the far one begins at 10, so a corner beyond 5 means
    // the path went round.
    for (const engine::Vec3& corner : path.corners)
      if (corner.z > 5) return false;
    return true;
  }
  // A shut, unlocked container that opens in 1 s at an even pace, with a
  // cut of `size` centred at `centre` on the object.
  template <typename T>
  T* Opening(T* c, engine::Vec3 centre, engine::Vec3 size) {
    c->startingState = ContainerState::CLOSED;
    c->openTime = 1;
    c->useDefaultCurve = true;
    c->openDefaultCurve = engine::Ease::Linear;
    // The word template is required because the type of c depends on T; without it the < would be
    // read as a comparison.
    auto* cut = c->gameObject()->template AddComponent<engine::NavMeshCut>();
    cut->center = centre;
    cut->size = size;
    return c;
  }

  engine::NavMeshSurface* surface = nullptr;
};

// Each case interacts twice: the first try unlocks the door or reports the lock, the second shows
// whether the door now opens.
TEST_F(Containers, ALockedDoorOpensOnlyWithItsKeyCarriedAndSaysWhyOtherwise) {
  struct Case {
    const char* what;
    PuzleItemName carried;
    bool unlocks;
  };
  for (const Case& c :
       {Case{"empty hands", PuzleItemName::NONE, false}, Case{"another item", PuzleItemName::ROPE, false},
        Case{"the key", PuzleItemName::LLAVES_REPUESTO, true}}) {
    SCOPED_TRACE(c.what);
    Door* door = MakeDoor(ContainerState::CLOSED_WITH_KEY);
    // The recorders are shared by the three cases and emptied here, except for the noises. Those
    // stay empty because only the last case opens its door, after the check, so the key case must
    // remain last.
    messages.clear();
    sounds.clear();
    host.used.clear();
    body.carried = c.carried;

    door->Interact();
    EXPECT_EQ(door->state, c.unlocks ? ContainerState::CLOSED : ContainerState::CLOSED_WITH_KEY)
        << "the key unlocks without opening";
    EXPECT_EQ(host.used, c.unlocks ? std::vector{c.carried} : std::vector<PuzleItemName>{})
        << "the gameplay controller is told, to use the key up";
    ASSERT_EQ(messages.size(), c.unlocks ? 0u : 1u);
    if (!c.unlocks) {
      EXPECT_EQ(messages[0].key, "message_door_locked");
      EXPECT_EQ(messages[0].seconds, 10.0f);
    }
    // The message is checked at once, but the sound is counted after a frame.
    engine->Step(kStep);
    EXPECT_EQ(Count("door_locked"), c.unlocks ? 0 : 1);
    EXPECT_TRUE(noises.empty()) << "a try makes no noise";

    // With the key the lock is already off, so this one starts the opening; without it the door
    // stays as it was.
    door->Interact();
    EXPECT_EQ(door->state, c.unlocks ? ContainerState::OPENING : ContainerState::CLOSED_WITH_KEY);
    engine::GameObject::Destroy(door->gameObject());
    engine->Step(kStep);
  }
}

// Counts after the start and again after the end of each movement, so a noise or sound repeated on
// every frame or added at the end would be noticed.
TEST_F(Containers, OpeningAndClosingEachReportTheirNoiseAndSoundOnceAsTheyStart) {
  Door* door = MakeDoor(ContainerState::CLOSED);
  // Moved away from the origin so that the reported position must come from the door itself.
  door->transform()->SetPosition({2, 0, 3});
  door->noiseDistance = 4;
  door->Interact();
  ASSERT_EQ(noises.size(), 1u) << "at the start, before a frame has passed";
  EXPECT_EQ(noises[0].position, engine::Vec3(2, 0, 3));
  EXPECT_EQ(noises[0].distance, 4.0f);
  EXPECT_EQ(noises[0].tag, "Door");
  Run(0.6);
  EXPECT_EQ(door->state, ContainerState::OPENED);
  EXPECT_NEAR(Yaw(door->transform()), 90.0f, 0.01f);
  EXPECT_EQ(noises.size(), 1u);
  EXPECT_EQ(Count("door_open"), 1);

  door->Interact();
  EXPECT_EQ(noises.size(), 2u);
  Run(0.6);
  EXPECT_EQ(door->state, ContainerState::CLOSED);
  EXPECT_NEAR(Yaw(door->transform()), 0.0f, 0.01f);
  EXPECT_EQ(noises.size(), 2u);
  EXPECT_EQ(Count("door_close"), 1);
}

// At the even pace set by MakeDoor, no more than 70 of 90 degrees in 0.25 s means at least 0.32 s
// for the whole turn. The last 0.3 s would therefore be too short for a turn begun again from
// shut, so reaching 90 shows that the extra interactions changed nothing.
TEST_F(Containers, AMovingDoorIgnoresInteractionsAndFinishesItsMovement) {
  Door* door = MakeDoor(ContainerState::CLOSED);
  door->Interact();
  Run(0.25);
  float midway = Yaw(door->transform());
  EXPECT_GT(midway, 20.0f);
  EXPECT_LT(midway, 70.0f);
  door->Interact();
  door->Interact();
  EXPECT_EQ(door->state, ContainerState::OPENING);
  EXPECT_EQ(noises.size(), 1u);
  Run(0.3);
  EXPECT_EQ(door->state, ContainerState::OPENED);
  EXPECT_NEAR(Yaw(door->transform()), 90.0f, 0.01f);
}

// Open() is called directly, since Interact() is ignored during a movement. The interrupted
// closing must not complete later, neither its state nor its sound.
TEST_F(Containers, ADirectOpenDuringClosingTakesOverAndTheClosingNeverFinishes) {
  Door* door = MakeDoor(ContainerState::OPENED);
  // Moves the close sound to the end of the movement, which turns it into a sign that the closing
  // was completed.
  door->closeSoundOnFinish = true;
  door->Interact();
  EXPECT_EQ(door->state, ContainerState::CLOSING);
  Run(0.2);
  door->Open();
  Run(0.6);
  EXPECT_EQ(door->state, ContainerState::OPENED);
  EXPECT_NEAR(Yaw(door->transform()), 90.0f, 0.01f);
  EXPECT_EQ(Count("door_close"), 0) << "the close sound waits for an end that never came";

  // A second closing, left undisturbed, shows that the sound does come: not at 0.3 s, but by 0.6
  // s.
  door->Interact();
  Run(0.3);
  EXPECT_EQ(Count("door_close"), 0) << "still closing";
  Run(0.3);
  EXPECT_EQ(Count("door_close"), 1);
}

// Only openSoundClip is set and the drawer starts open, so the sole movement here is a closing.
TEST_F(Containers, WithoutACloseSoundTheOpenSoundPlaysOnClosingToo) {
  engine::GameObject* o = Part("Drawer", {0, 0.8f, 0});
  auto* drawer = o->AddComponent<Drawer>();
  drawer->startingState = ContainerState::OPENED;
  drawer->openSoundClip = "drawer_open";
  Wake(drawer);
  drawer->Interact();
  engine->Step(kStep);
  EXPECT_EQ(Count("drawer_open"), 1);
}

// Checks pose and cut straight after waking, without a frame. The two kinds differ only when
// locked: the door's cut blocks the doorway, while the drawer's stays off.
TEST_F(Containers, EachKindStartsInThePoseAndCutOfItsStartingState) {
  struct Case {
    ContainerState start;
    bool doorOpen, doorCut, drawerOpen, drawerCut;
  };
  for (const Case& c :
       {Case{ContainerState::OPENED, true, true, true, true}, Case{ContainerState::CLOSED, false, false, false, false},
        Case{ContainerState::CLOSED_WITH_KEY, false, true, false, false}}) {
    SCOPED_TRACE(std::string(ToString(c.start)));
    Door* door = MakeDoor(c.start);
    EXPECT_EQ(door->state, c.start);
    EXPECT_NEAR(Yaw(door->transform()), c.doorOpen ? 90.0f : 0.0f, 0.01f);
    EXPECT_EQ(door->navMeshCut->enabled(), c.doorCut) << "a locked door looks shut to Rod's paths";

    engine::GameObject* o = Part("Drawer", {0.1f, 0.8f, 0.2f});
    auto* drawer = o->AddComponent<Drawer>();
    drawer->startingState = c.start;
    drawer->openedPosition = 0.55f;
    drawer->closedPosition = 0.2f;
    o->AddComponent<engine::NavMeshCut>();
    Wake(drawer);
    EXPECT_EQ(drawer->interactableItemName, InteractableItemName::DRAWER);
    // Only the coordinate along the drawer's axis is replaced, z by default; x and y keep the
    // values the part was placed with.
    EXPECT_EQ(o->transform()->localPosition(), engine::Vec3(0.1f, 0.8f, c.drawerOpen ? 0.55f : 0.2f));
    EXPECT_EQ(drawer->navMeshCut->enabled(), c.drawerCut) << "a locked drawer is inside its furniture";
  }
}

// The two directions have different durations, each bracketed by a look just before and just after
// its end: 0.45 and 0.55 s for the opening of 0.5, then 0.9 and 1.05 s for the closing of 1.0.
TEST_F(Containers, ADrawerTakesItsOwnTimeEachWayAlongItsAxis) {
  engine::GameObject* o = Part("Drawer", {0.3f, 0.8f, 0});
  auto* drawer = o->AddComponent<Drawer>();
  drawer->startingState = ContainerState::CLOSED;
  // RIGHT moves the drawer along x, so y and z must come through both movements unchanged.
  drawer->axisType = AxisType::RIGHT;
  drawer->openedPosition = 0.7f;
  drawer->closedPosition = 0.3f;
  drawer->openTime = 0.5f;
  drawer->closeTime = 1.0f;
  Wake(drawer);
  drawer->Interact();
  Run(0.45);
  EXPECT_EQ(drawer->state, ContainerState::OPENING);
  Run(0.1);
  EXPECT_EQ(drawer->state, ContainerState::OPENED);
  EXPECT_EQ(o->transform()->localPosition(), engine::Vec3(0.7f, 0.8f, 0));
  drawer->Interact();
  Run(0.9);
  EXPECT_EQ(drawer->state, ContainerState::CLOSING);
  Run(0.15);
  EXPECT_EQ(drawer->state, ContainerState::CLOSED);
  EXPECT_EQ(o->transform()->localPosition(), engine::Vec3(0.3f, 0.8f, 0));
}

// Runs once for each wing being touched, then closes the pair with the other wing, so neither one
// may depend on being the one that opened them.
TEST_F(Containers, EitherWingOfADoubleDoorMovesBothAndBothEndInTheSameState) {
  for (int touched : {0, 1}) {
    SCOPED_TRACE(touched);
    noises.clear();
    engine::GameObject* frame = engine->CreateObject("DoubleDoor");
    engine::GameObject* left = Part("Wing.L", {-0.8f, 0, 0}, frame->transform());
    engine::GameObject* right = Part("Wing.R", {0.8f, 0, 0}, frame->transform());
    DoubleDoor* wings[2] = {left->AddComponent<DoubleDoor>(), right->AddComponent<DoubleDoor>()};
    for (DoubleDoor* w : wings) {
      // Both wings receive the same two transforms in the same order; which one is the partner
      // follows from the wing's own object.
      w->door1 = left->transform();
      w->door2 = right->transform();
      w->startingState = ContainerState::CLOSED;
      w->openSoundClip = "door_open";
    }
    Wake(wings[0]);
    Wake(wings[1]);
    ASSERT_EQ(wings[0]->Partner(), wings[1]);
    ASSERT_EQ(wings[1]->Partner(), wings[0]);

    wings[touched]->Interact();
    EXPECT_EQ(noises.size(), 2u) << "each wing makes its noise";
    EXPECT_EQ(wings[0]->state, ContainerState::OPENING);
    EXPECT_EQ(wings[1]->state, ContainerState::OPENING);
    Run(0.6);
    for (DoubleDoor* w : wings) {
      EXPECT_EQ(w->state, ContainerState::OPENED);
      // The mark of the touched wing must be cleared by the end, or it would carry over into the
      // next interaction.
      EXPECT_FALSE(w->lastInteracted);
    }
    // The wings turn in opposite directions, by the default angles of the component.
    EXPECT_NEAR(Yaw(left->transform()), -90.0f, 0.01f);
    EXPECT_NEAR(Yaw(right->transform()), 90.0f, 0.01f);
    wings[1 - touched]->Interact();
    Run(0.6);
    EXPECT_EQ(wings[0]->state, ContainerState::CLOSED);
    EXPECT_EQ(wings[1]->state, ContainerState::CLOSED);
    engine::GameObject::Destroy(frame);
    engine->Step(kStep);
  }
}

// The door's cut is its wing's footprint: shut, it fills the doorway; open,
// it lies along the wall.
TEST_F(Containers, RodsPathsGoThroughAnOpenOrShutDoorAndRoundALockedOne) {
  // The near doorway runs from z 2 to 3, one metre, and a single wing can fill it.
  TwoRooms(3);
  struct Case {
    ContainerState start;
    bool throughDoor;
  };
  for (const Case& c : {Case{ContainerState::OPENED, true}, Case{ContainerState::CLOSED, true},
                        Case{ContainerState::CLOSED_WITH_KEY, false}}) {
    SCOPED_TRACE(std::string(ToString(c.start)));
    // The hinge at the doorway's near edge; the wing runs along +z when shut.
    Door* door = MakeDoor(c.start);
    door->transform()->SetPosition({7, 0, 2});
    // Shut, the cut covers z 1.9 to 3.1 and so a little more than the doorway. Turned by 90
    // degrees it runs along x from 6.9 to 8.1 and takes only a strip at the doorway's edge.
    door->navMeshCut->center = {0, 1, 0.5f};
    door->navMeshCut->size = {0.3f, 2, 1.2f};
    // Gives the navigation mesh time to take up the cut at the door's new place before a path is
    // asked for.
    Run(0.1);
    EXPECT_EQ(ThroughDoorway(), c.throughDoor);
    if (c.start == ContainerState::OPENED) {
      door->Interact();
      Run(0.6);
      EXPECT_TRUE(ThroughDoorway()) << "a shut, unlocked door is Rod's to open";
    }
    if (c.start == ContainerState::CLOSED) {
      // The cut follows where the wing really is: off while it swings out of
      // the doorway, on once it rests open along the wall.
      door->Interact();
      // Looks at the path every 0.1 s during the swing, as a cut that stayed on while turning
      // would close the doorway for part of it.
      for (int i = 0; i < 5; ++i) {
        Run(0.1);
        SCOPED_TRACE(::testing::Message() << "opening, at " << Yaw(door->transform()) << " degrees");
        EXPECT_TRUE(ThroughDoorway()) << "the doorway is free while the wing leaves it";
      }
      Run(0.2);
      EXPECT_EQ(door->state, ContainerState::OPENED);
      EXPECT_TRUE(door->navMeshCut->enabled());
      EXPECT_TRUE(ThroughDoorway());
      door->Interact();
      EXPECT_FALSE(door->navMeshCut->enabled()) << "closing frees the doorway at once: Rod opens shut doors";
      Run(0.6);
      EXPECT_TRUE(ThroughDoorway());
    }
    // The door and its cut must be gone from the mesh before the next case puts another in the
    // same doorway.
    engine::GameObject::Destroy(door->gameObject());
    Run(0.1);
  }
}

// A 2 m doorway. Parts that leave the doorway (wings turning aside, a
// shutter rising) keep Rod's way through it for the whole opening; a drawer
// sliding into the way sends him round as soon as it stands in it.
TEST_F(Containers, WhileEachKindOpensRodsPathsKeepTheDoorwayItLeavesAndAvoidWhatSlidesIntoTheWay) {
  // The doorway now runs from z 2 to 4.
  TwoRooms(4);
  // Each row builds its own parts on demand and returns them as a list, since a double door has
  // two. The first part is the one that gets touched.
  struct Case {
    const char* kind;
    std::function<std::vector<ContainerBehaviour*>()> make;
    bool throughAt[3];  // the first frame, 0.3 s and 0.7 s into the opening
    bool throughAtRest;
  };
  const engine::Vec3 wingCut{0.2f, 2, 1};
  const Case cases[] = {
      {"hinged door",
       [&] {
         Door* d = Opening(Part("Door", {7, 0, 2})->AddComponent<Door>(), {0, 1, 0.5f}, wingCut);
         return std::vector<ContainerBehaviour*>{Wake(d)};
       },
       {true, true, true},
       true},
      {"double door",
       [&] {
         engine::GameObject* left = Part("Left", {7, 0, 2});
         engine::GameObject* right = Part("Right", {7, 0, 4});
         std::vector<ContainerBehaviour*> wings;
         // The left wing is hinged at z 2 and reaches forward, the right one at z 4 and reaches
         // back, hence the opposite cut centres. Each covers one metre of the doorway.
         for (engine::GameObject* o : {left, right}) {
           auto* d = Opening(o->AddComponent<DoubleDoor>(), {0, 1, o == left ? 0.5f : -0.5f}, wingCut);
           d->door1 = left->transform();
           d->door2 = right->transform();
           d->rotationOpenedDoor1 = {0, 90, 0};
           // Opposite angles on opposite hinges bring both wings to the +x side of the wall.
           d->rotationOpenedDoor2 = {0, -90, 0};
           wings.push_back(d);
         }
         for (ContainerBehaviour* w : wings) Wake(w);
         return wings;
       },
       {true, true, true},
       true},
      {"shutter",
       [&] {
         // The cut is 2 m high and starts at the floor. Raised by 2.4 m its lower edge hangs at
         // 2.4, which leaves the way below it open.
         auto* d = Opening(Part("Shutter", {7, 0, 3})->AddComponent<VerticalDoor>(), {0, 1, 0}, {0.2f, 2, 2});
         d->positionClosed = {7, 0, 3};
         d->positionOpened = {7, 2.4f, 3};
         return std::vector<ContainerBehaviour*>{Wake(d)};
       },
       {true, true, true},
       true},
      {"drawer",
       [&] {
         // Shut inside the wall beside the doorway, open across it.
         auto* d = Opening(Part("Drawer", {7, 0, 1})->AddComponent<Drawer>(), {0, 0.5f, 0}, {0.2f, 1, 2});
         // The cut is 2 m long, so shut it covers z 0 to 2 inside the wall and open z 2 to 4, the
         // whole doorway. After 0.3 s it reaches 2.6 and leaves 1.4 m free; after 0.7 s it reaches
         // 3.4 and leaves 0.6 m, and Rod goes round.
         d->closedPosition = 1;
         d->openedPosition = 3;
         return std::vector<ContainerBehaviour*>{Wake(d)};
       },
       {true, true, false},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Built inside the loop so that only one kind at a time stands in the doorway.
    std::vector<ContainerBehaviour*> parts = c.make();
    Run(0.1);
    EXPECT_TRUE(ThroughDoorway()) << "shut and unlocked, it is Rod's to open";

    parts[0]->Interact();
    const double at[] = {kStep, 0.3, 0.7};
    double ran = 0;
    for (int i = 0; i < 3; ++i) {
      // The times in the list count from the start of the opening, so only the difference from the
      // last look is run.
      Run(at[i] - ran);
      ran = at[i];
      SCOPED_TRACE(::testing::Message() << ran << " s into the opening");
      EXPECT_EQ(parts[0]->state, ContainerState::OPENING);
      EXPECT_EQ(ThroughDoorway(), c.throughAt[i]);
    }
    // Brings the total to 1.2 s, past the one second that Opening sets.
    Run(0.5);
    for (ContainerBehaviour* p : parts) {
      EXPECT_EQ(p->state, ContainerState::OPENED);
      EXPECT_TRUE(p->GetComponent<engine::NavMeshCut>()->enabled()) << "resting open, it cuts";
    }
    EXPECT_EQ(ThroughDoorway(), c.throughAtRest);

    // One interaction must switch off the cuts of all the parts, including the wing that was not
    // touched.
    parts[0]->Interact();
    for (ContainerBehaviour* p : parts)
      EXPECT_FALSE(p->GetComponent<engine::NavMeshCut>()->enabled()) << "closing switches the cut off at once";
    Run(0.6);
    for (ContainerBehaviour* p : parts) engine::GameObject::Destroy(p->gameObject());
    Run(0.1);
  }
}

// A door that opens from one side only and shuts by itself. The fixture adds a trigger box in the
// doorway, linked to the door in both directions, and lets the door settle for a moment before
// each test.
class OneWayDoor : public Containers {
 protected:
  void SetUp() override {
    Containers::SetUp();
    engine::GameObject* o = Part("OneWayDoor", {0, 0, 0});
    door = o->AddComponent<OneDirectionDoor>();
    door->startingState = ContainerState::CLOSED;
    door->openDirection = 1;
    doorway = Box("Doorway", {0.45f, 1, 0}, {0.9f, 2, 1});
    doorway->isTrigger = true;
    doorway->gameObject()->AddComponent<DoorwayTrigger>()->door = door;
    door->automaticCloseTrigger = doorway;
    Wake(door);
    Run(0.05);
  }
  // Sets what the player looks at: the door, and the normal of the face that was hit, which tells
  // the side he stands on.
  void AimAt(engine::Vec3 normal) { body.aimed = {door->gameObject(), normal}; }
  engine::BoxCollider* Body(const char* tag) { return Box(tag, {5, 1, 5}, {0.5f, 1, 0.5f}, tag); }

  OneDirectionDoor* door = nullptr;
  engine::BoxCollider* doorway = nullptr;
};

// The door opens towards direction 1, so a face normal along -x means the wrong side. The refusal
// is a message only, with no movement and no noise.
TEST_F(OneWayDoor, FromTheWrongSideItSaysSoAndStaysShut) {
  EXPECT_FALSE(doorway->enabled()) << "nobody holds a shut door open";
  AimAt({-1, 0, 0});
  door->Interact();
  EXPECT_EQ(door->state, ContainerState::CLOSED);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].key, "canenter_direction");
  EXPECT_EQ(messages[0].seconds, 8.0f);
  EXPECT_TRUE(noises.empty());
}

// Who opened the door is told from the aim: with the door aimed at it counts as the player, with
// nothing aimed at as Rod. The player's normal is slightly off the axis, so the side test must
// accept an angled view.
TEST_F(OneWayDoor, ItClosesItselfSoonerAfterThePlayerThanAfterRod) {
  struct Case {
    const char* who;
    bool aimed;
    float closesAfter;
  };
  for (const Case& c : {Case{"player", true, 0.1f}, Case{"rod", false, 0.3f}}) {
    SCOPED_TRACE(c.who);
    if (c.aimed)
      AimAt({0.98f, 0, 0.2f});
    else
      body.aimed = {};
    door->Interact();
    EXPECT_EQ(door->state, ContainerState::OPENING);
    Run(0.5);
    ASSERT_EQ(door->state, ContainerState::OPENED);
    EXPECT_TRUE(doorway->enabled());
    EXPECT_EQ(door->openedByPlayer(), c.aimed);
    door->Interact();
    EXPECT_EQ(door->state, ContainerState::OPENED) << "nobody closes it by hand";
    // Looks 0.05 s before and 0.05 s after the expected moment. For the player these fall at 0.05
    // and 0.15 s after the opening run, for Rod at 0.25 and 0.35 s.
    Run(c.closesAfter - 0.05);
    EXPECT_EQ(door->state, ContainerState::OPENED);
    Run(0.1);
    EXPECT_EQ(door->state, ContainerState::CLOSING);
    EXPECT_FALSE(doorway->enabled());
    Run(0.6);
    EXPECT_EQ(door->state, ContainerState::CLOSED);
  }
}

// Calls the doorway handlers directly instead of moving bodies through the trigger, so the order
// of enter, stay and exit is exact.
TEST_F(OneWayDoor, SomebodyInTheDoorwayHoldsItOpenStepingOutOrAnObjectLeftThereClosesIt) {
  AimAt({1, 0, 0});
  door->Interact();
  Run(0.5);
  ASSERT_EQ(door->state, ContainerState::OPENED);
  engine::BoxCollider* player = Body("Player");
  door->OnDoorwayEnter(*player);
  // The stay is reported on every frame, as physics would do it, and this keeps the automatic
  // closing from starting.
  for (int i = 0; i < 30; ++i) {
    door->OnDoorwayStay(*player);
    engine->Step(kStep);
  }
  EXPECT_EQ(door->state, ContainerState::OPENED);
  door->OnDoorwayExit(*player);
  EXPECT_EQ(door->state, ContainerState::CLOSING);

  // Lets the closing finish, then opens the door again. The aim is still set, so this counts as
  // the player at the right side.
  Run(0.6);
  door->Interact();
  Run(0.5);
  // The open wing lies in the doorway volume too; it must not shut itself.
  door->OnDoorwayStay(*door->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(door->state, ContainerState::OPENED) << "its own wing is not in the way";
  // Neither the player nor part of the door: such an object starts the closing at once instead of
  // holding the door open.
  engine::BoxCollider* crate = Body("Untagged");
  door->OnDoorwayStay(*crate);
  EXPECT_EQ(door->state, ContainerState::CLOSING) << "anything else left in the doorway shuts it";
}

// The message is already there before the first frame, and the shaking follows over the next ones.
TEST_F(Containers, TryingALockedShutterShakesItThenSaysItIsLocked) {
  engine::GameObject* o = Part("Shutter", {0, 0, 0});
  auto* shutter = o->AddComponent<VerticalDoor>();
  shutter->startingState = ContainerState::CLOSED_WITH_KEY;
  shutter->lockedMessageKey = "message_door_locked";
  shutter->shakeVector = {0.1f, 0.1f, 0};
  Wake(shutter);
  shutter->Interact();
  EXPECT_EQ(messages.size(), 1u);
  // The shake swings back and forth, so a single look could hit a moment near rest; the largest
  // distance over 25 frames is kept instead.
  float furthest = 0;
  for (int i = 0; i < 25; ++i) {
    engine->Step(kStep);
    furthest = std::max(furthest, glm::length(o->transform()->localPosition()));
  }
  EXPECT_GT(furthest, 0.02f);
  // After the shake the shutter must be back at exactly its starting position, or repeated tries
  // would make it wander.
  Run(0.2);
  EXPECT_EQ(o->transform()->localPosition(), engine::Vec3(0));
  EXPECT_EQ(shutter->state, ContainerState::CLOSED_WITH_KEY);
}

}  // namespace
}  // namespace velorin
