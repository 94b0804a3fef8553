#pragma once
// Internal to the physics module: the Bullet side of the world and of each
// physics component. Only the module's own sources include this.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Engine;
class PhysicsWorld;
class Collider;
class Rigidbody;
class Joint;
class VehicleController;
class CharacterController;
class Component;

namespace physics_detail {

inline btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// What a Bullet collision object stands for (its user index); its user
// pointer is then the Collider or the Rigidbody.
enum ProxyKind : int { kNone = 0, kColliderProxy = 1, kBodyProxy = 2 };

struct ColliderSlot {
  PhysicsWorld* world = nullptr;  // set while registered
  int id = 0;                     // per world, in order of first registration
  bool registered = false;
  std::unique_ptr<btCollisionShape> shape;
  bool shapeFailed = false;  // the current data made no shape (already logged)
  bool refused = false;      // a mesh under a moving body (already logged)
  bool warnedNoWorld = false;
  std::array<float, 4> key{};
  Vec3 scale{1};
  Vec3 center{0};
  // A collider that does not move with a body has its own object (static
  // geometry, triggers, character controllers).
  std::unique_ptr<btCollisionObject> object;
  Rigidbody* body = nullptr;  // the body whose shape this collider is part of
  int childIndex = -1;
  Rigidbody* attached = nullptr;  // the body it moves with (also for triggers under a body)
  bool trigger = false;
  int layer = 0;
  float friction = 0.6f;
  float bounciness = 0;
  unsigned changeCount = ~0u;
  std::uint64_t movedAt = 0;   // the world's static-move count when this static collider last moved
  std::uint64_t placedAt = 0;  // the world's step count when its object was last placed (standalone)
  Transform* parent = nullptr;
  Vec3 relPos{0};  // pose relative to the body's object, for a part of a body
  Quat relRot{1, 0, 0, 0};
};

struct BodySlot {
  PhysicsWorld* world = nullptr;
  int id = 0;
  bool registered = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;  // a body without colliders
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> children;
  Vec3 com{0};  // centre of mass in the object's frame (rotation only, metres)
  bool shapeDirty = true;
  int generation = 0;  // bumped whenever the body object or its centre of mass changes
  // The field values the Bullet body was last set up with.
  float mass = -1, drag = -1, angularDrag = -1, sleepSpeed = -1, sleepAngularSpeed = -1;
  bool useGravity = true, kinematic = false;
  CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
  unsigned constraints = 0;
  unsigned changeCount = ~0u;
  int depth = 0;
  Vec3 preStepVelocity{0};
  std::uint64_t placedAt = 0;  // the world's step count when the Bullet body was last placed
  bool warnedNoWorld = false;
};

struct JointSlot {
  PhysicsWorld* world = nullptr;
  bool registered = false;
  std::unique_ptr<btTypedConstraint> constraint;
  Rigidbody* a = nullptr;
  Rigidbody* b = nullptr;
  int generationA = -1, generationB = -1;
  bool framesMade = false;
  Rigidbody* framesFor = nullptr;
  Vec3 otherPos{0};  // the joint frame on the connected side: in its object's space, or the world's
  Quat otherRot{1, 0, 0, 0};
};

class VehicleRaycaster;
struct VehicleSlot {
  PhysicsWorld* world = nullptr;
  bool registered = false;
  bool warned = false;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  Rigidbody* body = nullptr;
  int generation = -1;
  std::size_t wheelCount = 0;
};

struct WorldImpl;

// A box of the broadphase queued by a ray walk, with the fraction of the ray where it enters the box.
struct RayNode {
  const btDbvtNode* node;
  btScalar enter;
};

// Wheel rays of a vehicle: the first solid hit that is not the chassis.
class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(WorldImpl& world, Rigidbody& chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  WorldImpl& world_;
  Rigidbody& chassis_;
};

class DebugDrawer : public btIDebugDraw {
 public:
  std::vector<DebugLine>* out = nullptr;
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char* warning) override;
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  int mode_ = DBG_DrawWireframe;
};

// A pair of colliders that touched at the end of a step.
struct PairState {
  Handle<Collider> a;  // the lower id
  Handle<Collider> b;
  bool trigger = false;
};

// What one query may hit.
struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool triggers = true;
  const Collider* self = nullptr;  // for character sweeps: the controller, which sees only what it collides with
  // With self: static colliders that have not moved since this count are skipped.
  std::uint64_t staticSince = 0;
};

// A mesh triangle in world space, with its box.
struct NearbyTriangle {
  btVector3 corners[3];
  btVector3 lo, hi;
};

// What a query filter lets a shape hit in a region, gathered once for the
// several sweeps of one character move: the objects (in the broadphase's
// order, with their boxes) and the meshes' triangles in the region.
struct Nearby {
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};
  QueryFilter filter;
  struct Object {
    const btCollisionObject* object;
    btVector3 lo, hi;
    int mesh;  // its triangles in `meshes`, or -1 for other shapes
  };
  std::vector<Object> objects;
  std::vector<std::vector<NearbyTriangle>> meshes;  // kept between gatherings, so their memory is reused
};

struct SweepHit {
  bool hit = false;
  float fraction = 1;
  Vec3 point{0};
  Vec3 normal{0};
  Collider* collider = nullptr;
};

struct WorldImpl {
  WorldImpl(PhysicsWorld& owner, Engine& engine);
  ~WorldImpl();

  PhysicsWorld& owner;
  Engine& engine;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;
  DebugDrawer drawer;

  // Registered components, in registration order (which fixes every order
  // the simulation and the callbacks depend on).
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Joint*> joints;
  std::vector<VehicleController*> vehicles;
  std::vector<Rigidbody*> writeOrder;  // bodies, parents before children
  int nextId = 1;
  bool structureDirty = true;
  bool linksDirty = true;  // joints and vehicles to check against their bodies
  unsigned syncedEpoch = ~0u;
  unsigned structureEpoch = ~0u;              // the transform epoch at which StructureChanged last found nothing
  std::uint64_t staticMoves = 0;              // counts moves of static colliders
  std::uint64_t steps = 0;                    // Bullet steps taken
  std::array<std::uint32_t, 32> layerMatrix;  // bit b of row a: layers a and b collide
  std::unordered_set<std::uint64_t> ignoredPairs;
  // Pairs touching after the last step, in key order.
  std::vector<std::pair<std::uint64_t, PairState>> pairs;
  // Scratch for the contact pass of a step.
  struct ContactRef {
    std::uint64_t key;
    std::uint32_t seq;  // found order, which breaks ties between points of one pair
    const btManifoldPoint* point;
    Collider* c0;
    Collider* c1;
  };
  std::vector<ContactRef> contactRefs;
  std::vector<std::pair<std::uint64_t, PairState>> nextPairs;
  std::vector<btCollisionObject*> movedStatic;
  std::vector<Component*> receivers;    // scratch for one callback delivery at a time
  std::array<int, 2> balancedLeaves{};  // leaves of each broadphase tree when it was last rebuilt
  Nearby nearby;                        // scratch for one character move at a time
  // Scratch for RayClosest's walk of the broadphase (nothing a ray calls casts another ray).
  std::vector<RayNode> rayStack;
  std::vector<DebugLine> lines;

  // Registration (from the components' OnEnable/OnDisable).
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ForgetCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  void AddVehicle(VehicleController& v);
  void RemoveVehicle(VehicleController& v);

  // Synchronisation of the Bullet world with the components.
  void SyncIfNeeded();
  // Only what decides which body each collider moves with; moved poses wait
  // for the next full synchronisation (a query's or the step's).
  void SyncStructureIfNeeded();
  bool StructureChanged() const;
  void Sync();
  void SyncBodyNow(Rigidbody& b);  // for the body's own methods
  void ResolveStructure();
  bool ShapeOutdated(const Collider& c, const Vec3& scale) const;
  bool MakeShape(Collider& c, const Vec3& scale);
  void MakeStandalone(Collider& c);
  void DropStandalone(Collider& c);
  void PlaceStandalone(Collider& c);
  void SyncStandalone(Collider& c);
  void SyncBody(Rigidbody& b);
  void MakeBody(Rigidbody& b);
  void RebuildBody(Rigidbody& b);
  void ConfigureBody(Rigidbody& b);
  bool BodyFieldsChanged(const Rigidbody& b) const;
  void PlaceBody(Rigidbody& b, bool teleport);
  void RemoveJointConstraint(Joint& j);
  void EnsureJoints();
  void RemoveVehicleAction(VehicleController& v);
  void EnsureVehicles();
  void WakeTouching();
  void RebalanceGrownTrees();
  void RefreshProxy(btCollisionObject* o);
  void RefreshAllProxies();

  // The step.
  void Step(float dt);
  void ApplyVehicleInputs(float dt);
  void CapVehicleSpeeds();
  void WriteBack();
  void PlaceWheelVisuals();
  void ProcessContacts();
  // Whether a pair's narrow phase would only find again what its manifold holds.
  bool PairUnchanged(const btBroadphasePair& pair) const;

  // Lookups and filtering.
  Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
  bool LayersCollide(int a, int b) const;
  bool MayCollide(const Collider& a, const Collider& b) const;
  bool ObjectsMayPair(const btCollisionObject* a, const btCollisionObject* b) const;
  bool Accepts(const Collider& c, const QueryFilter& f) const;
  bool ObjectMayBeHit(const btCollisionObject* o, const QueryFilter& f) const;
  QueryFilter MakeFilter(LayerMask mask, QueryTriggerInteraction q) const;
  static std::uint64_t PairKey(int a, int b);

  // Queries (world already in sync).
  bool RayClosest(const Vec3& from, const Vec3& to, const QueryFilter& f, RaycastHit* hit,
                  const btCollisionObject* exclude = nullptr);
  // With `nearby`, a sweep within its region tests only what was gathered there (with the same filter).
  SweepHit Sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to, const Quat& rot, const QueryFilter& f,
                 const Nearby* nearby = nullptr);
  void GatherNearby(const btVector3& lo, const btVector3& hi, const QueryFilter& f, Nearby& out) const;
  // Penetrations of a shape placed at a pose: push-out directions (towards the shape) times depth.
  std::vector<std::pair<Collider*, Vec3>> Penetrations(btCollisionObject& probe, const QueryFilter& f);
  std::vector<Collider*> Overlaps(btCollisionObject& probe, const QueryFilter& f, bool firstOnly);

  void BuildDebugLines();
};

WorldImpl* ImplOf(const Engine& engine);

}  // namespace physics_detail
}  // namespace engine
