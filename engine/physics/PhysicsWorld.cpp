#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"

namespace engine {
namespace physics_detail {

namespace {

// Bullet asks this for every new pair of overlapping boxes; rejected pairs
// never reach the narrow phase, so layers and ignored pairs cost nothing later.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const WorldImpl& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world_.ObjectsMayPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const WorldImpl& world_;
};

// Two boxes that neither moves nor simulates (a trigger zone and a door
// moved by its animation, both at rest) give the same contact points every
// step, so their narrow phase runs again only after one of them was placed.
// Box against box keeps no state beyond its manifold's points, which
// carry over; other shapes' algorithms may refine theirs step by step, so
// they always run.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(const WorldImpl& w, btCollisionConfiguration* c) : btCollisionDispatcher(c), w_(w) {
    setNearCallback(&Dispatcher::Near);
  }

 private:
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    if (pair.m_algorithm && static_cast<Dispatcher&>(d).w_.PairUnchanged(pair)) return;
    defaultNearCallback(pair, d, info);
  }
  const WorldImpl& w_;
};

// Bullet's world, less two passes over every body that ours do not need:
// predicting each one's motion for continuous collision detection when none
// uses it, and copying each one's pose into its motion state, which only a
// vehicle reads (of its chassis; everything else reads the bodies' poses).
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(const WorldImpl& w, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c), w_(w) {}

  void synchronizeMotionStates() override {
    for (const VehicleController* v : w_.vehicles) {
      const VehicleSlot& vs = v->slot();
      if (vs.vehicle && vs.body && vs.body->slot().body) synchronizeSingleMotionState(vs.body->slot().body.get());
    }
  }

 protected:
  void createPredictiveContacts(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() > 0) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
      }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
  }

 private:
  const WorldImpl& w_;
};

template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& physics, Engine& e) : owner(physics), engine(e) {
  // Bullet's default pools (4096 contact manifolds and as many pair
  // algorithms, several MB) are written through when the world is made and
  // freed at exit, which was a tenth of a short headless run; our scenes
  // hold a few dozen touching pairs, and past the pools Bullet allocates
  // from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<Dispatcher>(*this, config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<DynamicsWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, -9.81f, 0));
  filter = std::make_unique<PairFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  // We refresh the boxes of what moved ourselves; Bullet would redo all of them every step.
  world->setForceUpdateAllAabbs(false);
  world->getDispatchInfo().m_deterministicOverlappingPairs = true;
  drawer.out = &lines;
  world->setDebugDrawer(&drawer);
  layerMatrix.fill(~0u);
}

WorldImpl::~WorldImpl() {
  // Components normally leave before the world goes (the engine destroys
  // objects before systems); anything still here is detached.
  for (VehicleController* v : std::vector<VehicleController*>(vehicles)) RemoveVehicle(*v);
  for (Joint* j : std::vector<Joint*>(joints)) RemoveJoint(*j);
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies)) RemoveBody(*b);
  for (Collider* c : std::vector<Collider*>(colliders)) RemoveCollider(*c);
  world->setDebugDrawer(nullptr);
}

std::uint64_t WorldImpl::PairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}

WorldImpl* ImplOf(const Engine& engine) {
  PhysicsWorld* w = PhysicsWorld::Of(engine);
  return w ? &w->impl() : nullptr;
}

// --- Registration ----------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
  ColliderSlot& s = c.slot();
  s.world = &owner;
  if (!s.id) s.id = nextId++;
  s.registered = true;
  colliders.push_back(&c);
  structureDirty = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderSlot& s = c.slot();
  if (!s.registered) return;
  s.registered = false;
  EraseOne(colliders, &c);
  DropStandalone(c);
  if (Rigidbody* b = s.body) {
    s.body = nullptr;
    s.childIndex = -1;
    EraseOne(b->slot().children, &c);
    // Rebuilt at once: the body's shape must not keep pointing at this collider's.
    RebuildBody(*b);
  }
  s.attached = nullptr;
  s.world = nullptr;
}

void WorldImpl::ForgetCollider(Collider& c) {
  const int id = c.slot().id;
  if (!id) return;
  std::erase_if(ignoredPairs, [id](std::uint64_t k) { return int(k >> 32) == id || int(k & 0xFFFFFFFFu) == id; });
}

void WorldImpl::AddBody(Rigidbody& b) {
  BodySlot& s = b.slot();
  s.world = &owner;
  if (!s.id) s.id = nextId++;
  s.registered = true;
  bodies.push_back(&b);
  structureDirty = true;
}

void WorldImpl::RemoveBody(Rigidbody& b) {
  BodySlot& s = b.slot();
  if (!s.registered) return;
  s.registered = false;
  EraseOne(bodies, &b);
  EraseOne(writeOrder, &b);
  for (Joint* j : joints) {
    JointSlot& js = *j->slot_;
    if (js.a == &b || js.b == &b) RemoveJointConstraint(*j);
  }
  for (VehicleController* v : vehicles)
    if (v->slot_->body == &b) RemoveVehicleAction(*v);
  if (s.body && s.body->isInWorld()) world->removeRigidBody(s.body.get());
  s.body.reset();
  s.motion.reset();
  s.compound.reset();
  for (Collider* c : s.children) {
    c->slot().body = nullptr;
    c->slot().childIndex = -1;
  }
  s.children.clear();
  for (Collider* c : colliders)
    if (c->slot().attached == &b) c->slot().attached = nullptr;
  s.world = nullptr;
  structureDirty = true;
}

void WorldImpl::AddJoint(Joint& j) {
  j.slot_->world = &owner;
  j.slot_->registered = true;
  joints.push_back(&j);
  structureDirty = true;
}

void WorldImpl::RemoveJoint(Joint& j) {
  if (!j.slot_->registered) return;
  RemoveJointConstraint(j);
  j.slot_->registered = false;
  j.slot_->world = nullptr;
  EraseOne(joints, &j);
}

void WorldImpl::AddVehicle(VehicleController& v) {
  v.slot_->world = &owner;
  v.slot_->registered = true;
  vehicles.push_back(&v);
  structureDirty = true;
}

void WorldImpl::RemoveVehicle(VehicleController& v) {
  if (!v.slot_->registered) return;
  RemoveVehicleAction(v);
  v.slot_->registered = false;
  v.slot_->world = nullptr;
  EraseOne(vehicles, &v);
}

// --- Filtering -------------------------------------------------------------

Collider* WorldImpl::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  switch (o->getUserIndex()) {
    case kColliderProxy: return static_cast<Collider*>(o->getUserPointer());
    case kBodyProxy: {
      const auto& children = static_cast<Rigidbody*>(o->getUserPointer())->slot().children;
      if (children.empty()) return nullptr;
      if (children.size() == 1) return children[0];
      if (childIndex >= 0 && std::size_t(childIndex) < children.size()) return children[std::size_t(childIndex)];
      return children[0];
    }
    default: return nullptr;
  }
}

bool WorldImpl::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
  return (layerMatrix[std::size_t(a)] >> b) & 1u;
}

bool WorldImpl::MayCollide(const Collider& a, const Collider& b) const {
  if (&a == &b) return false;
  if (!LayersCollide(a.slot().layer, b.slot().layer)) return false;
  return !ignoredPairs.count(PairKey(a.slot().id, b.slot().id));
}

namespace {
struct ObjectInfo {
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
};
ObjectInfo InfoOf(const btCollisionObject* o) {
  switch (o->getUserIndex()) {
    case kColliderProxy: return {static_cast<Collider*>(o->getUserPointer()), nullptr};
    case kBodyProxy: return {nullptr, static_cast<Rigidbody*>(o->getUserPointer())};
    default: return {};
  }
}
}  // namespace

bool WorldImpl::ObjectsMayPair(const btCollisionObject* oa, const btCollisionObject* ob) const {
  const ObjectInfo a = InfoOf(oa), b = InfoOf(ob);
  if ((!a.collider && !a.body) || (!b.collider && !b.body)) return false;
  auto bodyOf = [](const ObjectInfo& i) { return i.body ? i.body : i.collider->slot().attached; };
  auto moving = [&](const ObjectInfo& i) { return bodyOf(i) || (i.collider && i.collider->isController()); };
  auto dynamic = [](const ObjectInfo& i) { return i.body && !i.body->slot().kinematic; };
  auto trigger = [](const ObjectInfo& i) { return i.collider && i.collider->slot().trigger; };
  // Static geometry never pairs with static geometry, and without a trigger
  // or a simulated body nothing would come of a pair.
  if (!moving(a) && !moving(b)) return false;
  if (!trigger(a) && !trigger(b) && !dynamic(a) && !dynamic(b)) return false;
  Rigidbody* ba = bodyOf(a);
  if (ba && ba == bodyOf(b)) return false;
  if (!oa->checkCollideWith(ob) || !ob->checkCollideWith(oa)) return false;  // bodies tied by a joint
  auto each = [](const ObjectInfo& i, auto&& fn) {
    if (i.collider) return fn(*i.collider);
    for (Collider* c : i.body->slot().children)
      if (fn(*c)) return true;
    return false;
  };
  return each(a, [&](const Collider& ca) { return each(b, [&](const Collider& cb) { return MayCollide(ca, cb); }); });
}

bool WorldImpl::PairUnchanged(const btBroadphasePair& pair) const {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Placed before the last step (whose narrow phase saw them where they are) and not simulated.
  auto still = [this](const btCollisionObject* o) {
    if (!o->isStaticOrKinematicObject() || o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const ObjectInfo i = InfoOf(o);
    if (i.collider) return i.collider->slot().placedAt < steps;
    return i.body && i.body->slot().placedAt < steps;
  };
  return still(o0) && still(o1);
}

bool WorldImpl::Accepts(const Collider& c, const QueryFilter& f) const {
  const ColliderSlot& s = c.slot();
  if (!s.registered) return false;
  if (f.self) {
    if (f.staticSince && !s.attached && !c.isController() && s.movedAt <= f.staticSince) return false;
    return &c != f.self && !s.trigger && MayCollide(*f.self, c);
  }
  if (!(f.mask & Layers::MaskOf(s.layer))) return false;
  return f.triggers || !s.trigger;
}

bool WorldImpl::ObjectMayBeHit(const btCollisionObject* o, const QueryFilter& f) const {
  const ObjectInfo i = InfoOf(o);
  if (i.collider) return Accepts(*i.collider, f);
  if (i.body)
    for (Collider* c : i.body->slot().children)
      if (Accepts(*c, f)) return true;
  return false;
}

QueryFilter WorldImpl::MakeFilter(LayerMask mask, QueryTriggerInteraction q) const {
  QueryFilter f;
  f.mask = mask;
  f.triggers =
      q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && owner.queriesHitTriggers);
  return f;
}

void WorldImpl::RefreshProxy(btCollisionObject* o) {
  if (o && o->getBroadphaseHandle()) world->refreshBroadphaseProxy(o);
}

void WorldImpl::RefreshAllProxies() {
  auto& objects = world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) RefreshProxy(objects[i]);
}

}  // namespace physics_detail

// --- The system ------------------------------------------------------------

using physics_detail::WorldImpl;

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<WorldImpl>(*this, engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const Engine& engine) {
  return engine.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(float dt) {
  impl_->Step(dt);
}

void PhysicsWorld::LateUpdate() {
  if (debugDraw) {
    impl_->SyncIfNeeded();
    impl_->BuildDebugLines();
  } else if (!impl_->lines.empty()) {
    impl_->lines.clear();
  }
}

const std::vector<DebugLine>& PhysicsWorld::debugLines() const {
  return impl_->lines;
}

Vec3 PhysicsWorld::gravity() const {
  return physics_detail::ToVec(impl_->world->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world->setGravity(physics_detail::ToBt(g));
  for (Rigidbody* b : impl_->bodies)
    if (auto& body = b->slot().body; body && !b->slot().kinematic) {
      if (b->slot().useGravity) body->setGravity(physics_detail::ToBt(g));
      body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Log::Warning("Physics", Str("IgnoreLayerCollision: no layer ", a, " or ", b, " (layers are 0..31)"));
    return;
  }
  auto& m = impl_->layerMatrix;
  const std::uint32_t before = m[std::size_t(a)];
  if (ignore) {
    m[std::size_t(a)] &= ~(1u << b);
    m[std::size_t(b)] &= ~(1u << a);
  } else {
    m[std::size_t(a)] |= 1u << b;
    m[std::size_t(b)] |= 1u << a;
  }
  if (m[std::size_t(a)] == before) return;
  // Re-filter every pair now: touching pairs split, newly allowed ones meet.
  impl_->SyncIfNeeded();
  impl_->RefreshAllProxies();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return !impl_->LayersCollide(a, b);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto& sa = a.slot();
  auto& sb = b.slot();
  if (!sa.id) sa.id = impl_->nextId++;
  if (!sb.id) sb.id = impl_->nextId++;
  const auto key = WorldImpl::PairKey(sa.id, sb.id);
  const bool changed = ignore ? impl_->ignoredPairs.insert(key).second : impl_->ignoredPairs.erase(key) > 0;
  if (!changed) return;
  impl_->SyncIfNeeded();
  for (Collider* c : {&a, &b}) {
    auto& s = c->slot();
    if (s.object) impl_->RefreshProxy(s.object.get());
    if (s.body && s.body->slot().body) impl_->RefreshProxy(s.body->slot().body.get());
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->ignoredPairs.count(WorldImpl::PairKey(a.slot().id, b.slot().id)) > 0;
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}

}  // namespace engine
