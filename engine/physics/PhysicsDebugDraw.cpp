// The outline of every collider and wheel, as lines for the renderer.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"

namespace engine::physics_detail {

namespace {
// BuildDebugLines takes the first state that applies, so these colours also show which state wins
// when several hold at once.
const btVector3 kStatic(0.6f, 0.6f, 0.6f);
const btVector3 kTrigger(0.2f, 0.9f, 0.3f);
const btVector3 kDynamic(1.0f, 0.55f, 0.1f);
const btVector3 kSleeping(0.3f, 0.4f, 0.9f);
const btVector3 kKinematic(0.2f, 0.9f, 0.9f);
const btVector3 kCharacter(1.0f, 0.9f, 0.1f);
const btVector3 kWheel(0.9f, 0.2f, 0.9f);
}  // namespace

// The lines of Bullet's own shape and arc drawing end up here too. With no target list set, they
// are dropped.
void DebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
  if (out) out->push_back({ToVec(from), ToVec(to), Color(color.x(), color.y(), color.z())});
}

void DebugDrawer::reportErrorWarning(const char* warning) {
  Log::Warning("Physics", warning);
}

void WorldImpl::BuildDebugLines() {
  lines.clear();
  for (Collider* c : colliders) {
    const ColliderSlot& s = c->slot();
    // A collider that is part of a body has no object of its own; its outline comes from the
    // body's shape in the next loop.
    if (!s.object) continue;
    // The order matters: a trigger carried by a body shows as a trigger, not as kinematic.
    const btVector3& color = c->isController() ? kCharacter : s.trigger ? kTrigger : s.attached ? kKinematic : kStatic;
    world->debugDrawObject(s.object->getWorldTransform(), s.object->getCollisionShape(), color);
  }
  for (Rigidbody* b : bodies) {
    const BodySlot& bs = b->slot();
    // A body without colliders has just a placeholder shape, which would draw something that
    // nothing can touch.
    if (!bs.body || bs.children.empty()) continue;
    // Kinematic is tested first, so such a body keeps its colour whatever its activation state.
    const btVector3& color = bs.kinematic                                       ? kKinematic
                             : bs.body->getActivationState() == ISLAND_SLEEPING ? kSleeping
                                                                                : kDynamic;
    world->debugDrawObject(bs.body->getWorldTransform(), bs.body->getCollisionShape(), color);
  }
  for (VehicleController* v : vehicles) {
    const VehicleSlot& vs = v->slot();
    if (!vs.vehicle) continue;
    for (int i = 0; i < vs.vehicle->getNumWheels(); ++i) {
      // Recomputes the wheel's pose from the chassis; false asks for the simulated pose instead of
      // the interpolated one.
      vs.vehicle->updateWheelTransform(i, false);
      const btWheelInfo& info = vs.vehicle->getWheelInfo(i);
      const btTransform& t = info.m_worldTransform;
      const btVector3 axle = t.getBasis().getColumn(0);
      // The circle lies across the axle, in steps of 10 degrees, so about 36 lines for each wheel.
      drawer.drawArc(t.getOrigin(), axle, t.getBasis().getColumn(1), info.m_wheelsRadius, info.m_wheelsRadius, 0,
                     SIMD_2_PI, kWheel, false, 10.0f);
      drawer.drawLine(info.m_raycastInfo.m_hardPointWS, info.m_raycastInfo.m_contactPointWS, kWheel);
    }
  }
}

}  // namespace engine::physics_detail
