/*
 * Static front for the physics world of the running engine. Each call finds the world afresh
 * through World() and passes its arguments on. Without a world, queries return an empty or false
 * result and setters do nothing, after an error is logged. No state is kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Returns null after logging which part is absent, the engine or its world, so callers only need
// to test the pointer. The error is logged on every such call.
PhysicsWorld* Physics::World() {
  if (!Engine::instance) {
    Log::Error("Physics", "no engine is running; the query finds nothing");
    return nullptr;
  }
  PhysicsWorld* w = PhysicsWorld::Of(*Engine::instance);
  if (!w) Log::Error("Physics", "the engine has no PhysicsWorld; the query finds nothing");
  return w;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
  PhysicsWorld* w = World();
  // A null hit asks only whether something was struck.
  return w && w->Raycast(origin, direction, nullptr, maxDistance, mask, q);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
  // Cleared before the world is looked up, so a failed call cannot leave the collider of an
  // earlier hit in a reused variable.
  hit = RaycastHit{};
  PhysicsWorld* w = World();
  return w && w->Raycast(origin, direction, &hit, maxDistance, mask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction q) {
  PhysicsWorld* w = World();
  return w ? w->RaycastAll(origin, direction, maxDistance, mask, q) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction q) {
  // Reset first for the same reason as in Raycast.
  hit = RaycastHit{};
  PhysicsWorld* w = World();
  return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, mask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius, LayerMask mask,
                                              QueryTriggerInteraction q) {
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(centre, radius, mask, q) : std::vector<Collider*>{};
}

bool Physics::CheckCapsule(const Vec3& start, const Vec3& end, float radius, LayerMask mask,
                           QueryTriggerInteraction q) {
  PhysicsWorld* w = World();
  // False also comes back when there is no world, so by itself it does not prove the space is
  // free.
  return w && w->CheckCapsule(start, end, radius, mask, q);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Without a world the request is dropped, not kept for later; make it again once a world exists.
  if (PhysicsWorld* w = World()) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  PhysicsWorld* w = World();
  return w && w->GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsWorld* w = World();
  return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

Vec3 Physics::gravity() {
  PhysicsWorld* w = World();
  // A zero vector can mean no gravity or no world; only the logged error tells them apart.
  return w ? w->gravity() : Vec3(0);
}

void Physics::SetGravity(const Vec3& g) {
  if (PhysicsWorld* w = World()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* w = World();
  return w && w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  // Changes the world's own flag, so it affects everyone who queries that world, not just this
  // caller.
  if (PhysicsWorld* w = World()) w->queriesHitTriggers = hit;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace engine
