#pragma once
// Plain types shared by the physics components and queries: query options,
// force modes, hit and contact records, debug lines.

#include <limits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;
class CharacterController;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Every layer but "Ignore Raycast" (layer 2).
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);

// Whether a query hits trigger colliders. UseGlobal follows the world's
// queriesHitTriggers switch, which is on by default.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// How AddForce reads its vector: a force in newtons or an acceleration, both
// acting over one physics step, or an impulse or a velocity change applied at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Continuous modes sweep fast bodies between steps so they cannot tunnel
// through thin walls.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

// Axes a rigid body may not move or turn along (combine with |).
namespace RigidbodyConstraints {
enum : unsigned {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
}  // namespace RigidbodyConstraints

// Which sides of a character controller touched something during a move.
namespace CollisionFlags {
enum : unsigned { None = 0, Sides = 1u << 0, Above = 1u << 1, Below = 1u << 2 };
}  // namespace CollisionFlags

// The result of a ray or sweep. The collider is a handle, so a hit record
// kept across frames reads as empty once its collider is gone.
struct RaycastHit {
  Handle<Collider> collider;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  int triangleIndex = -1;  // the triangle of a mesh collider, else -1

  Rigidbody* rigidbody() const;
  Transform* transform() const;
  GameObject* gameObject() const;
};

// One point of contact, seen from the object receiving the callback: the
// normal points away from the other collider, towards this one.
struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};
  float separation = 0;  // negative when the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Passed to OnCollisionEnter/Exit. Pointers are valid during the callback only.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  Collider* thisCollider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, if any
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;  // empty for an exit
  // Velocity of this collider minus that of the other, as they were just
  // before the step in which they touched (m/s).
  Vec3 relativeVelocity{0};
  Vec3 impulse{0};  // total impulse the solver applied to this side (N s)

  int contactCount() const { return int(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(std::size_t(i)); }
};

// Passed to OnControllerColliderHit, once per collider touched in a Move.
// Pointers are valid during the callback only.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 moveDirection{0};  // normalised motion asked of Move
  float moveLength = 0;   // length of that motion
};

// A line of the physics debug drawing, in world space.
struct DebugLine {
  Vec3 a{0};
  Vec3 b{0};
  Color c;
};

}  // namespace engine
