#pragma once
// Where a playtest finds an object's body for `aim` and `teleport`: its
// collider while that is on, else what is drawn of it. A knocked-out Rod's
// capsule is off where he stood; his body lies where his ragdoll fell.

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace velorin::app {

// The world box of what is drawn of an object whose collider is switched
// off; false when its collider is on, it has none, or nothing is drawn.
bool PlaytestDrawnBodyOfOffCollider(engine::GameObject* o, engine::Vec3& lo, engine::Vec3& hi);

// The point to face on an object: the middle of its collider, or of its
// drawn body while the collider is off, else its origin.
engine::Vec3 PlaytestAimPoint(engine::GameObject* o);

// Where a teleport puts the player's feet: the object's origin, or under
// the middle of its drawn body while its collider is off.
engine::Vec3 PlaytestFeetPoint(engine::GameObject* o);

}  // namespace velorin::app
