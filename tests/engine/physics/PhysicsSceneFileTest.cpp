// Physics components authored in a scene file arrive with their fields.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"
#include "engine/scene/SceneLoader.h"

namespace engine::testing {
namespace {

// The numeric ids let components refer to each other: the hinge's connectedBody 2 is the Rigidbody
// on the door, not the door object, which has id 1. Fields left out, such as the leaf's whole
// Rigidbody or `drive` on the rear wheels, stay at their defaults. The values the test checks are
// repeated there by hand, so edit both together.
constexpr const char* kScene = R"({
  "kind": "scene", "version": 1,
  "objects": [
    {"name": "floor", "components": [{"type": "BoxCollider", "fields": {"size": [10, 0.2, 10], "friction": 0.9}}]},
    {"name": "zone", "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}]},
    {"name": "door", "id": 1, "position": [0, 1, 3], "components": [
      {"type": "BoxCollider", "fields": {"center": [0.5, 0, 0], "size": [1, 2, 0.1]}},
      {"type": "Rigidbody", "id": 2, "fields": {"mass": 20, "isKinematic": true, "collisionDetectionMode": "Continuous"}}]},
    {"name": "leaf", "position": [1, 1, 3], "components": [
      {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1, "direction": 2}},
      {"type": "Rigidbody"},
      {"type": "HingeJoint", "fields": {"connectedBody": 2, "axis": [0, 1, 0], "useLimits": true, "maxAngle": 90}}]},
    {"name": "player", "position": [0, 0.1, 0], "components": [
      {"type": "CharacterController", "fields": {"height": 1.2, "radius": 0.3, "stepOffset": 0.35, "center": [0, 0.6, 0]}}]},
    {"name": "kart", "position": [4, 0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [1, 0.4, 1.6]}},
      {"type": "Rigidbody", "fields": {"mass": 150}},
      {"type": "VehicleController", "fields": {"topSpeed": 30, "wheels": [
        {"position": [-0.5, 0, 0.7], "steer": true, "drive": false},
        {"position": [0.5, 0, 0.7], "steer": true, "drive": false},
        {"position": [-0.5, 0, -0.7], "handBrake": true},
        {"position": [0.5, 0, -0.7], "handBrake": true}]}}]}
  ]
})";

// Follows the whole path from text to running components: the registry learns the types, the
// loader uses it to build the objects in the engine, a few frames run, and the fields are then
// read back from the live components.
TEST(PhysicsSceneFile, EveryComponentArrivesFieldByFieldAndJoinsTheWorld) {
  TypeRegistry types;
  RegisterCoreTypes(types);
  RegisterPhysicsTypes(types);
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(types.Problems().empty()) << types.Problems().front();

  Engine engine;
  // Added before the scene is loaded, so that the colliders find a world to join; the inWorld
  // checks below depend on it.
  engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
  SceneLoader loader(types);
  LoadResult r = loader.LoadScene(engine, "test.json", kScene);
  // Guards front() in case a load fails without listing a fault.
  ASSERT_TRUE(r.ok) << (r.faults.empty() ? "" : r.faults.front().message);
  engine.Run(3, 1.0f / 60.0f);

  auto find = [](const char* name) { return GameObject::Find(name); };
  EXPECT_FLOAT_EQ(find("floor")->GetComponent<BoxCollider>()->friction, 0.9f);
  EXPECT_TRUE(find("zone")->GetComponent<SphereCollider>()->isTrigger);
  auto* doorBody = find("door")->GetComponent<Rigidbody>();
  EXPECT_TRUE(doorBody->isKinematic);
  EXPECT_EQ(doorBody->collisionDetectionMode, CollisionDetectionMode::Continuous);
  auto* hinge = find("leaf")->GetComponent<HingeJoint>();
  // Compares addresses: the id in the file must have become a reference to the very component on
  // the door, not to a copy or to another body.
  EXPECT_EQ(hinge->connectedBody.get(), doorBody);
  EXPECT_TRUE(hinge->useLimits);
  EXPECT_EQ(find("leaf")->GetComponent<CapsuleCollider>()->direction, 2);
  auto* cc = find("player")->GetComponent<CharacterController>();
  EXPECT_FLOAT_EQ(cc->stepOffset, 0.35f);
  EXPECT_TRUE(cc->inWorld());
  auto* kart = find("kart")->GetComponent<VehicleController>();
  // Stops the test here if the count is wrong, because the lines below index into the list.
  ASSERT_EQ(kart->wheels.size(), 4u);
  EXPECT_TRUE(kart->wheels[0].steer);
  EXPECT_FALSE(kart->wheels[0].drive);
  EXPECT_TRUE(kart->wheels[3].handBrake);
  EXPECT_FLOAT_EQ(kart->topSpeed, 30);
  EXPECT_TRUE(find("floor")->GetComponent<BoxCollider>()->inWorld());
}

// An enum name that does not exist must make the load fail with exactly one fault. No PhysicsWorld
// is needed, since only the loader's report is looked at.
TEST(PhysicsSceneFile, AWrongFieldIsReportedWithTheObjectPath) {
  TypeRegistry types;
  RegisterCoreTypes(types);
  RegisterPhysicsTypes(types);
  Engine engine;
  SceneLoader loader(types);
  LoadResult r = loader.LoadScene(engine, "bad.json", R"({"kind": "scene", "version": 1, "objects": [
    {"name": "crate", "components": [{"type": "Rigidbody", "fields": {"collisionDetectionMode": "Sometimes"}}]}]})");
  ASSERT_FALSE(r.ok);
  ASSERT_EQ(r.faults.size(), 1u);
  // For an object at the top level the path is just its name.
  EXPECT_EQ(r.faults[0].path, "crate");
  // Looks only for the rejected value, which leaves the rest of the wording free to change.
  EXPECT_NE(r.faults[0].message.find("Sometimes"), std::string::npos) << r.faults[0].message;
}

}  // namespace
}  // namespace engine::testing
