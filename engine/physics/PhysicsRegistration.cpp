/*
 * Describes the physics components to a type registry, giving each one a string name and listing
 * its fields as pairs of string and member pointer, some with a value as third argument. The
 * single public function passes the registry it receives through three private helpers, for
 * colliders, bodies with joints, and the vehicle. Fields shared by several colliders or joints
 * come from two templates that run inside the per-type lambdas. The strings are separate from the
 * C++ identifiers, so renaming a member leaves its registered name as it was.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"

namespace engine {

namespace {

// T is bound at compile time, so a collider type can use this only if it has all four members
// under these names. A change here reaches the box, sphere, capsule and mesh registrations at
// once.
template <class T>
void ColliderFields(TypeBuilder<T>& t) {
  t.Field("center", &T::center)
      .Field("isTrigger", &T::isTrigger, false)
      .Field("friction", &T::friction, 0.6f)
      .Field("bounciness", &T::bounciness, 0.0f);
}

// Shared by the hinge and cone-twist joints. The limits stay in their own registrations because
// the two types restrict motion through different members.
template <class T>
void JointFields(TypeBuilder<T>& t) {
  t.Field("connectedBody", &T::connectedBody)
      .Field("anchor", &T::anchor)
      .Field("axis", &T::axis)
      .Field("enableCollision", &T::enableCollision, false);
}

void RegisterColliders(TypeRegistry& types) {
  types.RegisterComponent<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
    ColliderFields(t);
    t.Field("size", &BoxCollider::size);
  });
  types.RegisterComponent<SphereCollider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
    ColliderFields(t);
    t.Field("radius", &SphereCollider::radius, 0.5f);
  });
  types.RegisterComponent<CapsuleCollider>("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
    ColliderFields(t);
    t.Field("radius", &CapsuleCollider::radius, 0.5f)
        .Field("height", &CapsuleCollider::height, 2.0f)
        .Field("direction", &CapsuleCollider::direction, 1);
  });
  types.RegisterComponent<MeshCollider>("MeshCollider", [](TypeBuilder<MeshCollider>& t) {
    ColliderFields(t);
    t.Field("model", &MeshCollider::model).Field("node", &MeshCollider::node);
  });
  // Does not go through ColliderFields: only center is repeated by hand, so isTrigger, friction
  // and bounciness are not registered for this type.
  types.RegisterComponent<CharacterController>("CharacterController", [](TypeBuilder<CharacterController>& t) {
    t.Field("center", &CharacterController::center)
        .Field("height", &CharacterController::height, 2.0f)
        .Field("radius", &CharacterController::radius, 0.5f)
        .Field("stepOffset", &CharacterController::stepOffset, 0.3f)
        .Field("slopeLimit", &CharacterController::slopeLimit, 45.0f)
        .Field("skinWidth", &CharacterController::skinWidth, 0.02f)
        .Field("minMoveDistance", &CharacterController::minMoveDistance, 0.0f);
  });
}

void RegisterBodies(TypeRegistry& types) {
  // Maps each enumerator to its text name, ahead of Rigidbody, whose collisionDetectionMode field
  // has this type. A new enumerator needs its own entry here.
  types.RegisterEnum<CollisionDetectionMode>("CollisionDetectionMode",
                                             {{"Discrete", CollisionDetectionMode::Discrete},
                                              {"Continuous", CollisionDetectionMode::Continuous},
                                              {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic}});
  types.RegisterComponent<Rigidbody>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass, 1.0f)
        .Field("drag", &Rigidbody::drag, 0.0f)
        .Field("angularDrag", &Rigidbody::angularDrag, 0.05f)
        .Field("sleepSpeed", &Rigidbody::sleepSpeed, 0.8f)
        .Field("sleepAngularSpeed", &Rigidbody::sleepAngularSpeed, 1.0f)
        .Field("useGravity", &Rigidbody::useGravity, true)
        .Field("isKinematic", &Rigidbody::isKinematic, false)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode, CollisionDetectionMode::Discrete);
  });
  types.RegisterComponent<HingeJoint>("HingeJoint", [](TypeBuilder<HingeJoint>& t) {
    JointFields(t);
    t.Field("useLimits", &HingeJoint::useLimits, false)
        .Field("minAngle", &HingeJoint::minAngle, -45.0f)
        .Field("maxAngle", &HingeJoint::maxAngle, 45.0f);
  });
  types.RegisterComponent<ConeTwistJoint>("ConeTwistJoint", [](TypeBuilder<ConeTwistJoint>& t) {
    JointFields(t);
    t.Field("swingAxis", &ConeTwistJoint::swingAxis)
        .Field("swing1Limit", &ConeTwistJoint::swing1Limit, 40.0f)
        .Field("swing2Limit", &ConeTwistJoint::swing2Limit, 40.0f)
        .Field("twistLimit", &ConeTwistJoint::twistLimit, 20.0f);
  });
}

// Wheel is nested in VehicleController and is registered as a record rather than a component,
// under the longer name VehicleWheel.
void RegisterVehicle(TypeRegistry& types) {
  using Wheel = VehicleController::Wheel;
  types.RegisterRecord<Wheel>("VehicleWheel", [](TypeBuilder<Wheel>& t) {
    // The physics step divides motorForce by the number of wheels with drive set: at full throttle
    // a force of 4000 gives 1000 to each of four driven wheels, or 2000 to each of two. With no
    // handBrake wheel, the hand brake adds nothing. A wheel without a visual is simulated but
    // moves no transform.
    t.Field("position", &Wheel::position)
        .Field("radius", &Wheel::radius, 0.2f)
        .Field("steer", &Wheel::steer, false)
        .Field("drive", &Wheel::drive, true)
        .Field("handBrake", &Wheel::handBrake, false)
        .Field("visual", &Wheel::visual);
  });
  types.RegisterComponent<VehicleController>("VehicleController", [](TypeBuilder<VehicleController>& t) {
    using V = VehicleController;
    // Units follow from the physics step: speeds are in km/h, maxSteerAngle is in degrees, and
    // maxSuspensionTravel is multiplied by 100 for Bullet's centimetres, so 0.3 becomes 30.
    // reverseTopSpeed is a positive magnitude; a negative one would stop reverse drive from
    // starting at rest.
    t.Field("wheels", &V::wheels)
        .Field("suspensionRestLength", &V::suspensionRestLength)
        .Field("suspensionStiffness", &V::suspensionStiffness)
        .Field("suspensionCompression", &V::suspensionCompression)
        .Field("suspensionRelaxation", &V::suspensionRelaxation)
        .Field("maxSuspensionTravel", &V::maxSuspensionTravel)
        .Field("frictionSlip", &V::frictionSlip)
        .Field("rollInfluence", &V::rollInfluence)
        .Field("maxSteerAngle", &V::maxSteerAngle)
        .Field("motorForce", &V::motorForce)
        .Field("reverseForce", &V::reverseForce)
        .Field("brakeForce", &V::brakeForce)
        .Field("handBrakeForce", &V::handBrakeForce)
        .Field("rollingResistance", &V::rollingResistance)
        .Field("topSpeed", &V::topSpeed)
        .Field("reverseTopSpeed", &V::reverseTopSpeed);
  });
}

}  // namespace

void RegisterPhysicsTypes(TypeRegistry& types) {
  RegisterColliders(types);
  RegisterBodies(types);
  RegisterVehicle(types);
}

}  // namespace engine
