#pragma once
// The physics world: one Bullet dynamics world per engine, stepped once per
// fixed step of the engine clock (after the FixedUpdate callbacks), so a run
// is the same for the same seed and input. Add it to the engine at start:
//
//   engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
//
// After each step it writes the poses of moving bodies to their transforms
// and then delivers trigger and collision callbacks to the components of
// both objects (and of the object that owns each rigid body), also to
// disabled components on active objects. A collider that leaves the world
// gets its exit callbacks at the next step; a destroyed one gets none.
//
// Queries see every transform change made before them: they synchronise
// moved objects first (cheaply: nothing is checked when nothing moved).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Engine;
class Collider;
namespace physics_detail {
struct WorldImpl;
}  // namespace physics_detail

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  // The engine's physics world, or null when none was added.
  static PhysicsWorld* Of(const Engine& engine);

  const char* systemName() const override { return "Physics"; }
  void FixedStep(float dt) override;
  void LateUpdate() override;

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // The default of queries asked with QueryTriggerInteraction::UseGlobal.
  bool queriesHitTriggers = true;
  // When on, debugLines() is rebuilt every frame with the outline of every
  // collider (static grey, trigger green, dynamic orange, sleeping blue,
  // kinematic cyan, character yellow) and the vehicles' wheels.
  bool debugDraw = false;
  const std::vector<DebugLine>& debugLines() const;

  // Where a MeshCollider authored with a model file gets its triangles (the
  // model module installs it): the model's, or one node's and its
  // children's, in the space of the model's root. False with the reason.
  using MeshSource = std::function<bool(const std::string& model, const std::string& node, std::vector<Vec3>& vertices,
                                        std::vector<std::uint32_t>& triangles, std::string& error)>;
  MeshSource meshSource;

  // The layer collision matrix (by layer index, both ways at once). Takes
  // effect at once: pairs already touching are separated before the next step.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Collisions between two colliders, kept until one of them is destroyed.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // Queries. Directions need not be normalised; a zero direction hits nothing.
  // A query starting inside a collider does not report that collider.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance = kInfinity,
               LayerMask mask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // One hit per collider, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                     LayerMask mask = kDefaultRaycastLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                  float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Colliders overlapping the sphere, in the order they entered the world.
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, LayerMask mask = kAllLayers,
                                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Whether a capsule between two points (the caps' centres) overlaps anything.
  bool CheckCapsule(const Vec3& start, const Vec3& end, float radius, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Pushes every pending transform and field change into the world now.
  void SyncTransforms();

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
