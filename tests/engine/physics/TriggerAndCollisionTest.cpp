/*
 * Checks which trigger, collision and controller messages are sent, when they arrive and who
 * receives them, and how ignored pairs and layers filter contacts. Recorder components log the
 * messages by kind and by the other object's name, and the tests count the entries after stepping.
 * Changes made between steps reach the recorders with a later step, so a check before that step
 * expects nothing new. The filter tests look at motion instead, both of simulated bodies and of
 * characters moved by their own sweeps.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

// Frame length for the walking test, which drives engine->Step itself because a character moves
// once a frame.
constexpr float kDt = 1.0f / 60.0f;

using TriggerAndCollisionTest = PhysicsTest;

TEST_F(TriggerAndCollisionTest, CapsuleWalkingThroughATriggerEntersAndExitsOnce) {
  Floor();
  BoxCollider* zone = Box("zone", {3, 1, 0}, {1, 2, 3});
  zone->isTrigger = true;
  auto* zoneRec = zone->gameObject()->AddComponent<CallbackRecorder>();
  CharacterController* cc = Character({0, 0, 0});
  auto* walkerRec = cc->gameObject()->AddComponent<CallbackRecorder>();
  // About 210 frames at 2 m/s cover 7 m. The zone spans x = 2.5 to 3.5, so the capsule spends at
  // least half a second in it, enough for more than ten stay messages. The downward part of the
  // move keeps it on the floor.
  for (int i = 0; i < int(3.5f / kDt); ++i) {
    cc->Move(Vec3(2, -9.8f, 0) * kDt);
    engine->Step(kDt);
  }
  ASSERT_GT(cc->transform()->position().x, 6.0f) << "walked through: the trigger blocks nothing";
  EXPECT_EQ(zoneRec->Count("trigger enter", "character"), 1);
  EXPECT_EQ(zoneRec->Count("trigger exit", "character"), 1);
  EXPECT_GT(zoneRec->Count("trigger stay", "character"), 10);
  EXPECT_EQ(walkerRec->Count("trigger enter", "zone"), 1);
  EXPECT_EQ(walkerRec->Count("trigger exit", "zone"), 1);
  // Counts alone would not show the order, so the first and last entries are checked as well: the
  // stays must lie between enter and exit.
  EXPECT_EQ(zoneRec->entries.front().what, "trigger enter");
  EXPECT_EQ(zoneRec->entries.back().what, "trigger exit");
  EXPECT_EQ(walkerRec->Count("controller hit", "zone"), 0);
}

TEST_F(TriggerAndCollisionTest, CallbacksReachTheObjectOwningTheRigidBody) {
  BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
  zone->isTrigger = true;
  auto* zoneRec = zone->gameObject()->AddComponent<CallbackRecorder>();
  GameObject* cart = Object("cart", {5, 0, 0});
  cart->AddComponent<Rigidbody>()->isKinematic = true;
  auto* cartRec = cart->AddComponent<CallbackRecorder>();
  // The collider sits on the child and the body on the parent, so a contact concerns two objects
  // on this side.
  GameObject* bumper = engine->CreateObject("bumper", cart->transform());
  bumper->AddComponent<SphereCollider>()->radius = 0.3f;
  auto* bumperRec = bumper->AddComponent<CallbackRecorder>();
  Steps(2);
  EXPECT_TRUE(zoneRec->entries.empty());
  cart->transform()->SetPosition({0.5f, 0, 0});
  Steps(1);
  // The zone is told of the object that holds the collider, the bumper, and not of the cart. On
  // the other side both the bumper and the cart, which owns the body, receive the message.
  EXPECT_EQ(zoneRec->Count("trigger enter", "bumper"), 1);
  EXPECT_EQ(bumperRec->Count("trigger enter", "zone"), 1);
  EXPECT_EQ(cartRec->Count("trigger enter", "zone"), 1);
}

TEST_F(TriggerAndCollisionTest, StaticTriggerOverStaticGeometryReportsNothing) {
  BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  auto* rec = zone->gameObject()->AddComponent<CallbackRecorder>();
  // Lies wholly inside the zone, but neither object has a Rigidbody, so even this full overlap
  // must send no message.
  Box("wall", {0, 0, 0}, {1, 1, 1});
  Steps(5);
  EXPECT_TRUE(rec->entries.empty());
}

TEST_F(TriggerAndCollisionTest, CollisionEnterCarriesContactsAndRelativeVelocityOnBothSides) {
  BoxCollider* floor = Floor();
  auto* floorRec = floor->gameObject()->AddComponent<CallbackRecorder>();
  SphereCollider* ball = Ball("ball", {0, 2, 0}, 0.25f);
  auto* ballRec = ball->gameObject()->AddComponent<CallbackRecorder>();
  Steps(100);  // falls 1.75 m, bounces a little at most, settles

  // One enter and no exit over the whole run: a small bounce must not split the landing into
  // several contacts. These asserts also guard the reads of collisions[0] below.
  ASSERT_EQ(ballRec->Count("collision enter", "floor"), 1);
  ASSERT_EQ(floorRec->Count("collision enter", "ball"), 1);
  const Collision& onBall = ballRec->collisions[0];
  const Collision& onFloor = floorRec->collisions[0];
  // Speed after a free fall of 1.75 m: sqrt(2 * 9.81 * 1.75) is about 5.86 m/s. One step of
  // gravity adds about 0.2, which the tolerance of 0.3 covers.
  const float impact = std::sqrt(2 * 9.81f * 1.75f);
  EXPECT_EQ(onBall.collider, floor);
  EXPECT_EQ(onBall.thisCollider, ball);
  EXPECT_EQ(onBall.rigidbody, nullptr);
  // Relative velocity is the receiver's own minus the other's. The ball sees -5.86 - 0, the floor
  // 0 - (-5.86), so the signs are opposite, as are those of the contact normals.
  EXPECT_NEAR(onBall.relativeVelocity.y, -impact, 0.3f);
  EXPECT_NEAR(onFloor.relativeVelocity.y, impact, 0.3f);
  EXPECT_EQ(onFloor.rigidbody, ball->attachedRigidbody());
  ASSERT_GT(onBall.contactCount(), 0);
  EXPECT_NEAR(onBall.GetContact(0).normal.y, 1, 1e-3f) << "away from the floor, towards the ball";
  EXPECT_NEAR(onBall.GetContact(0).point.y, 0, 0.02f) << "on the floor's surface";
  EXPECT_NEAR(onFloor.GetContact(0).normal.y, -1, 1e-3f);
  EXPECT_GT(onBall.impulse.y, 0);
  EXPECT_EQ(ballRec->Count("collision exit"), 0);

  // Lifts the ball off by a teleport. The exit is sent by the step that follows, to both sides.
  ball->transform()->SetPosition({0, 3, 0});
  Steps(1);
  EXPECT_EQ(ballRec->Count("collision exit", "floor"), 1);
  EXPECT_EQ(floorRec->Count("collision exit", "ball"), 1);
}

TEST_F(TriggerAndCollisionTest, LeavingTheWorldExitsAtTheNextStepButDestructionIsSilent) {
  BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  auto* rec = zone->gameObject()->AddComponent<CallbackRecorder>();
  auto kinematicBall = [&](const std::string& name, float x) {
    SphereCollider* s = Ball(name, {x, 0, 0}, 0.3f);
    // Kinematic, so gravity does not carry the balls out of the zone and the exits below can only
    // come from deactivation or destruction.
    s->GetComponent<Rigidbody>()->isKinematic = true;
    return s;
  };
  SphereCollider* a = kinematicBall("a", -1);
  SphereCollider* b = kinematicBall("b", 1);
  Steps(1);
  ASSERT_EQ(rec->Count("trigger enter"), 2);

  a->gameObject()->SetActive(false);
  GameObject::Destroy(b->gameObject());
  EXPECT_EQ(rec->Count("trigger exit"), 0) << "not while the frame runs";
  Steps(1);
  // The inactive ball still exists and can be named in an exit message; the destroyed one is
  // dropped without any.
  EXPECT_EQ(rec->Count("trigger exit", "a"), 1);
  EXPECT_EQ(rec->Count("trigger exit", "b"), 0);

  a->gameObject()->SetActive(true);
  Steps(1);
  // Coming back counts as a new contact, so the total for this ball goes from one to two.
  EXPECT_EQ(rec->Count("trigger enter", "a"), 2);
}

// Adds a recorder to its object when the first trigger message reaches it,
// and switches another object off when asked.
class Spawner : public Component {
 public:
  // Null until the first message. It is set once, so later messages do not add more recorders.
  CallbackRecorder* added = nullptr;
  // Null means that nothing is switched off.
  GameObject* switchOff = nullptr;
  void OnTriggerEnter(Collider&) override {
    // Adds to the object whose components are receiving at this moment, which is the case the test
    // is about.
    if (!added) added = gameObject()->AddComponent<CallbackRecorder>();
    if (switchOff) switchOff->SetActive(false);
  }
};

TEST_F(TriggerAndCollisionTest, ReceiversAreTheComponentsPresentAndActiveAtTheirTurn) {
  BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
  zone->isTrigger = true;
  auto* zoneSpawner = zone->gameObject()->AddComponent<Spawner>();
  GameObject* cart = Object("cart", {0, 0, 0});
  cart->AddComponent<Rigidbody>()->isKinematic = true;
  auto* cartRec = cart->AddComponent<CallbackRecorder>();
  GameObject* bumper = engine->CreateObject("bumper", cart->transform());
  bumper->AddComponent<SphereCollider>()->radius = 0.3f;
  // Added before the recorder so that its turn comes first. In the opposite order the recorder
  // would log the enter before the cart is switched off, and the zero counts below would fail.
  auto* bumperSpawner = bumper->AddComponent<Spawner>();
  auto* bumperRec = bumper->AddComponent<CallbackRecorder>();
  bumperSpawner->switchOff = cart;  // takes the bumper, and its collider, out mid-delivery
  Steps(1);

  ASSERT_NE(zoneSpawner->added, nullptr);
  CallbackRecorder* zoneLate = zoneSpawner->added;
  EXPECT_EQ(zoneLate->Count("trigger enter"), 0) << "added during the delivery: not in it";
  EXPECT_EQ(bumperRec->Count("trigger enter"), 0) << "its object went inactive before its turn";
  EXPECT_EQ(cartRec->Count("trigger enter"), 0);

  // The late recorder is now present from the start of the delivery, so it hears of the exit. The
  // bumper is inactive and hears nothing.
  Steps(1);
  EXPECT_EQ(zoneLate->Count("trigger exit", "bumper"), 1) << "the collider left during the contact";
  EXPECT_TRUE(bumperRec->entries.empty());

  // Cleared before the cart returns, or the new enter message would switch it off again in the
  // middle of the delivery.
  bumperSpawner->switchOff = nullptr;
  cart->SetActive(true);
  Steps(1);
  EXPECT_EQ(zoneLate->Count("trigger enter", "bumper"), 1);
  EXPECT_EQ(bumperRec->Count("trigger enter", "zone"), 1);
  EXPECT_EQ(cartRec->Count("trigger enter", "zone"), 1);
}

TEST_F(TriggerAndCollisionTest, RestingBoxesInATriggerReportTheirMovesAtTheNextStep) {
  // A kinematic box resting in a static trigger box is tested again only
  // after one of them moved: whichever moves, the exit and the entry come at once.
  for (const bool moveZone : {false, true}) {
    SCOPED_TRACE(moveZone ? "the zone moves" : "the door moves");
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* rec = zone->gameObject()->AddComponent<CallbackRecorder>();
    BoxCollider* door = Box("door", {0.5f, 0, 0}, {0.2f, 1, 1});
    door->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(10);
    ASSERT_EQ(rec->Count("trigger enter", "door"), 1);
    // Ten steps give one enter and nine stays: the step that enters sends no stay.
    EXPECT_EQ(rec->Count("trigger stay", "door"), 9) << "every step while it rests";

    // Half widths of 1 and 0.1 touch at a centre distance of 1.1. Both moves give 1.115, a gap of
    // 0.015: the door goes to 1.115 with the zone at 0, or the zone to -0.615 with the door at
    // 0.5.
    Transform* moved = (moveZone ? zone : door)->transform();
    // Just clear of each other: still a pair of the broadphase, no longer touching.
    moved->SetPosition(moveZone ? Vec3(-0.615f, 0, 0) : Vec3(1.115f, 0, 0));
    Steps(1);
    EXPECT_EQ(rec->Count("trigger exit", "door"), 1);
    Steps(5);
    moved->SetPosition(moveZone ? Vec3(0, 0, 0) : Vec3(0.5f, 0, 0));
    Steps(1);
    EXPECT_EQ(rec->Count("trigger enter", "door"), 2);
    EXPECT_EQ(rec->Count("trigger exit", "door"), 1);

    GameObject::Destroy(zone->gameObject());
    GameObject::Destroy(door->gameObject());
    // Lets the destruction finish, so the second pass does not meet the old boxes at the same
    // places.
    Frames(1);
  }
}

TEST_F(TriggerAndCollisionTest, CollidersWhosePairIsIgnoredPassThroughEachOther) {
  BoxCollider* shelf = Box("shelf", {0, 1, 0}, {4, 0.2f, 4});
  SphereCollider* ghost = Ball("ghost", {-1, 3, 0}, 0.25f);
  SphereCollider* solid = Ball("solid", {1, 3, 0}, 0.25f);
  auto* rec = ghost->gameObject()->AddComponent<CallbackRecorder>();
  Physics::IgnoreCollision(*ghost, *shelf);
  // Asked with the arguments swapped: an ignored pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(*shelf, *ghost));
  EXPECT_FALSE(Physics::GetIgnoreCollision(*shelf, *solid));
  // In 1.5 s a free fall covers about 11 m, so the ghost is far below the shelf. The solid ball
  // rests on the shelf's top at 1.1, with its centre at 1.35.
  Steps(75);
  EXPECT_LT(ghost->transform()->position().y, 0.5f);
  EXPECT_NEAR(solid->transform()->position().y, 1.1f + 0.25f, 0.05f);
  EXPECT_EQ(rec->Count("collision enter", "shelf"), 0);

  // Ignoring can be undone: a ball resting on the shelf then falls through once ignored.
  Physics::IgnoreCollision(*solid, *shelf);
  // Half a second is a fall of roughly 1.2 m from 1.35, well past the limit of 1.
  Steps(25);
  EXPECT_LT(solid->transform()->position().y, 1.0f);
}

TEST_F(TriggerAndCollisionTest, CharacterWalksThroughWhatItIgnoresAndWhatTurnedTrigger) {
  Floor();
  BoxCollider* crate = Box("crate", {1, 0.5f, 0}, {0.5f, 1, 2});
  BoxCollider* door = Box("door", {1, 0.5f, 5}, {0.2f, 1, 2});
  CharacterController* held = Character({0, 0, 0});
  CharacterController* rod = Character({0, 0, 5});
  // One second at 2 m/s, so 2 m when nothing is in the way. The walk goes on from where the
  // character stands, so the second walk of rod begins at the door that stopped it.
  auto walk = [&](CharacterController* cc) {
    for (int i = 0; i < 60; ++i) {
      cc->Move(Vec3(2, -9.8f, 0) / 60.0f);
      engine->Step(1 / 60.0f);
    }
    return cc->transform()->position().x;
  };
  Physics::IgnoreCollision(*held, *crate);
  EXPECT_GT(walk(held), 1.5f);
  EXPECT_LT(walk(rod), 0.7f) << "the door is solid";
  door->isTrigger = true;  // opening: the character passes the moving door
  EXPECT_GT(walk(rod), 1.5f);
}

TEST_F(TriggerAndCollisionTest, LayerMatrixSwitchTakesEffectAtOnce) {
  const int bones = 10, player = 11;
  Layers::SetName(bones, "RodBone");
  Layers::SetName(player, "Player");
  Box("platform", {0, 0, 0}, {4, 0.2f, 4}, player);
  BoxCollider* bone = Box("bone", {0, 0.35f, 0}, {0.3f, 0.3f, 0.3f}, bones);
  bone->gameObject()->AddComponent<Rigidbody>();
  Steps(50);
  // The platform's top is at 0.1 and half the bone's height is 0.15, which makes 0.25.
  ASSERT_NEAR(bone->transform()->position().y, 0.25f, 0.02f) << "resting on the platform";

  Physics::IgnoreLayerCollision(bones, player);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(player, bones));
  Steps(1);
  // One step of gravity gives about -0.2 m/s, so the bound fails if the old contact holds the bone
  // for even this one step.
  EXPECT_LT(bone->attachedRigidbody()->velocity().y, -0.1f) << "falling from the very next step";

  // The character's sweeps read the matrix at once too.
  Physics::IgnoreLayerCollision(bones, player, false);
  Box("wall", {2, 1, 10}, {0.2f, 2, 4}, bones);
  CharacterController* cc = Character({0, 0.1f, 10});
  cc->gameObject()->SetLayer(player);
  // The wall's near face is at x = 1.9 and the capsule stops short of it by its radius. Ignoring
  // the layers then lets a second move of 3 m from there pass 4, with no step between the switch
  // and the move.
  cc->Move({3, 0, 0});
  EXPECT_LT(cc->transform()->position().x, 1.7f);
  Physics::IgnoreLayerCollision(bones, player);
  cc->Move({3, 0, 0});
  EXPECT_GT(cc->transform()->position().x, 4.0f);
}

}  // namespace
}  // namespace engine::testing
