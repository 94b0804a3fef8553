/*
 * Gathers ray, sweep and overlap queries, collision-ignore rules and world-wide settings as static
 * functions of one class that holds no data of its own. Queries take a world-space origin, an
 * unbounded distance unless told otherwise, a layer mask and a trigger rule. Left to its default,
 * the mask differs: OverlapSphere looks at kAllLayers, the others at kDefaultRaycastLayers.
 */
#pragma once
// Physics queries and settings for game code, on the running engine's
// physics world (see PhysicsWorld for what each does). Without a physics
// world they log an error and find nothing.

#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class PhysicsWorld;

class Physics {
 public:
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // PhysicsWorld's version resets the hit record before it casts, so a miss leaves a blank record
  // rather than the last result.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            LayerMask mask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The world's version lists a collider once, sorted by its id, however many contact points it
  // has with the sphere.
  static std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, LayerMask mask = kAllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool CheckCapsule(const Vec3& start, const Vec3& end, float radius, LayerMask mask = kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static void SyncTransforms();

 private:
  // Returns a pointer because there may be no world; the functions above must test it before use.
  static PhysicsWorld* World();
};

}  // namespace engine
