// Keeping the Bullet world in step with the components: which colliders
// belong to which body, shapes, poses and body settings.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"

namespace engine::physics_detail {

namespace {

// Bodies that are unregistered or belong to another world are passed over. If several qualify, the
// first in component order wins, and the result is null when none does.
Rigidbody* RegisteredBodyOn(GameObject* o, const PhysicsWorld* world) {
  for (Rigidbody* rb : o->GetComponents<Rigidbody>())
    if (rb->slot().registered && rb->slot().world == world) return rb;
  return nullptr;
}

// A root counts 0 and its direct child 1. ResolveStructure sorts writeOrder by this number.
int DepthOf(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

// The squared distance is compared, so 1e-10 means about 0.00001 units. The tolerance absorbs
// rounding when a relative pose is recomputed from world poses.
bool Near(const Vec3& a, const Vec3& b) {
  return glm::length2(a - b) < 1e-10f;
}
// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped
// before comparing.
bool Near(const Quat& a, const Quat& b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f;
}

// Linear damping per second as Bullet's per-second retention factor.
float Damping(float drag) {
  // Bullet multiplies velocity by (1 - damping)^dt, so this value makes it decay as exp(-drag *
  // dt). A drag of 1 gives about 0.632, which leaves about 98% of the speed after 0.02 s. Negative
  // drag counts as none.
  return 1.0f - std::exp(-std::max(drag, 0.0f));
}

}  // namespace

// A changed field alone, such as mass or friction, does not trigger this test. It is taken over by
// the next Sync that runs for another reason, or by SyncBodyNow for a body.
void WorldImpl::SyncIfNeeded() {
  if (structureDirty || linksDirty || Transform::changeEpoch() != syncedEpoch) Sync();
}

// Cheaper than SyncIfNeeded when transforms merely moved: a full Sync runs only if the structure
// is affected. Otherwise the new poses stay pending, because syncedEpoch is left alone.
void WorldImpl::SyncStructureIfNeeded() {
  if (structureDirty) {
    Sync();
    return;
  }
  const unsigned epoch = Transform::changeEpoch();
  // structureEpoch remembers the last epoch whose scan found nothing, so repeated calls between
  // two transform changes do not walk all colliders again.
  if (epoch == syncedEpoch || epoch == structureEpoch) return;
  if (StructureChanged())
    Sync();
  else
    structureEpoch = epoch;
}

// What a full synchronisation would find that makes it resolve the structure again.
bool WorldImpl::StructureChanged() const {
  // These tests must mirror those in SyncStandalone and SyncBody that set structureDirty. A
  // character controller never counts as a trigger, whatever its isTrigger says.
  auto partChanged = [](const Collider& c) {
    const ColliderSlot& s = c.slot();
    return c.transform()->parent() != s.parent || (c.isTrigger && !c.isController()) != s.trigger;
  };
  for (const Collider* c : colliders) {
    const ColliderSlot& s = c->slot();
    // Colliders that are part of a body are checked through that body's children below.
    if (s.body) continue;
    if (partChanged(*c)) return true;
    // A collider without an object is worth another try unless it was refused, or its shape failed
    // and its data is still the same.
    if (!s.object && !s.refused && (!s.shapeFailed || c->shapeKey() != s.key)) return true;
  }
  for (const Rigidbody* b : bodies) {
    const BodySlot& bs = b->slot();
    if (!bs.body) continue;
    // Switching between kinematic and simulated decides whether mesh colliders may belong to the
    // body, so it counts as structural.
    if (b->isKinematic != bs.kinematic) return true;
    for (const Collider* c : bs.children)
      if (partChanged(*c)) return true;
  }
  return false;
}

void WorldImpl::Sync() {
  // SyncStandalone and SyncBody can themselves find a structural change and set structureDirty, so
  // the work repeats until a pass leaves it clear. After three passes a flag that is still set
  // waits for the next call.
  for (int pass = 0; pass < 3; ++pass) {
    if (structureDirty) ResolveStructure();
    for (Collider* c : colliders)
      if (!c->slot().body) SyncStandalone(*c);
    for (Rigidbody* b : bodies) SyncBody(*b);
    if (!structureDirty) break;
  }
  // Joints and vehicles come after the bodies, because their frames are measured from body poses
  // and centres of mass that the loop above may have changed.
  if (linksDirty) {
    linksDirty = false;
    EnsureJoints();
    EnsureVehicles();
  }
  // This runs once everything is placed, since placing is what fills movedStatic.
  WakeTouching();
  RebalanceGrownTrees();
  syncedEpoch = Transform::changeEpoch();
}

// Bullet grows its two broadphase trees (moving and resting objects) one
// insertion at a time and rebalances them only a little per step, so a
// location's static geometry, added in one go and moved to the resting tree
// two steps later, sits in lopsided trees that rays and sweeps cross far
// more slowly than a balanced one. A tree that has grown by an eighth (and
// at least 16 leaves) since it was last rebuilt is rebuilt top-down: about
// twice per load, some 3 ms for 2,000 boxes (groups of up to 32 are merged
// bottom-up; Bullet's default of 128 costs ten times more).
void WorldImpl::RebalanceGrownTrees() {
  for (int i = 0; i < 2; ++i) {
    btDbvt& tree = broadphase->m_sets[i];
    int& base = balancedLeaves[std::size_t(i)];
    // When leaves have left the tree, growth is measured from the smaller size.
    base = std::min(base, tree.m_leaves);
    // With 400 leaves and a base of 300, the growth of 100 exceeds max(16, 50), so the tree is
    // rebuilt and the base becomes 400. The next rebuild then comes at 457 leaves, where the
    // growth of 57 reaches 457 / 8.
    if (tree.m_leaves - base >= std::max(16, tree.m_leaves / 8)) {
      tree.optimizeTopDown(32);
      base = tree.m_leaves;
    }
  }
}

// SyncIfNeeded may do nothing when just the body's fields changed, so the body is then
// synchronised by itself. If that rebuilds it, its joints and vehicles are renewed here too.
void WorldImpl::SyncBodyNow(Rigidbody& b) {
  SyncIfNeeded();
  if (b.slot().registered && b.slot().body) {
    SyncBody(b);
    if (linksDirty) {
      linksDirty = false;
      EnsureJoints();
      EnsureVehicles();
    }
  }
}

// Assigns every collider to a body or to an object of its own, then rebuilds the bodies whose set
// of colliders changed. Bodies are made first so that the later steps have something to attach to.
void WorldImpl::ResolveStructure() {
  structureDirty = false;
  linksDirty = true;
  for (Rigidbody* b : bodies)
    if (!b->slot().body) MakeBody(*b);
  std::unordered_map<Rigidbody*, std::vector<Collider*>> parts;
  for (Collider* c : colliders) {
    ColliderSlot& s = c->slot();
    Rigidbody* rb = nullptr;
    // The search starts at the collider's own object and climbs, so the nearest registered body
    // wins. Controllers skip it and stay on their own.
    if (!c->isController())
      for (Transform* t = c->transform(); t && !rb; t = t->parent()) rb = RegisteredBodyOn(t->gameObject(), &owner);
    const Rigidbody* wasAttached = s.attached;
    const bool wasTrigger = s.trigger;
    // A trigger under a body keeps that body in attached but not in s.body: it gets its own
    // object, yet ObjectsMayPair can still tell whose it is.
    s.attached = rb;
    s.trigger = c->isTrigger && !c->isController();
    s.parent = c->transform()->parent();
    bool part = rb && !s.trigger;
    if (part && !rb->isKinematic && dynamic_cast<MeshCollider*>(c)) {
      // The refused flag limits the warning to once, until the collider is accepted again.
      if (!s.refused)
        Log::Warning("Physics", "MeshCollider on '" + c->gameObject()->name() +
                                    "' cannot move with a non-kinematic Rigidbody; it collides with nothing");
      s.refused = true;
      DropStandalone(*c);
      s.body = nullptr;
      continue;
    }
    s.refused = false;
    if (part) {
      DropStandalone(*c);
      s.body = rb;
      parts[rb].push_back(c);
    } else {
      s.body = nullptr;
      // Noted before MakeStandalone, because a new object is filtered when it enters the world. An
      // existing one whose owner or trigger state changed must have its pairs filtered again, even
      // if it did not move.
      const bool existed = s.object != nullptr;
      MakeStandalone(*c);
      if (existed && (wasAttached != rb || wasTrigger != s.trigger)) RefreshProxy(s.object.get());
    }
  }
  for (Rigidbody* b : bodies) {
    BodySlot& bs = b->slot();
    auto it = parts.find(b);
    std::vector<Collider*> now = it == parts.end() ? std::vector<Collider*>{} : std::move(it->second);
    // The comparison includes order, and a body that lost its last collider compares against an
    // empty list, so it too is rebuilt.
    if (now != bs.children) {
      bs.children = std::move(now);
      bs.shapeDirty = true;
    }
    bs.depth = DepthOf(b->transform());
  }
  for (Rigidbody* b : bodies)
    if (b->slot().shapeDirty) RebuildBody(*b);
  writeOrder = bodies;
  // Bodies on ancestors come before those on their descendants, and the stable sort keeps
  // registration order within one depth.
  std::stable_sort(writeOrder.begin(), writeOrder.end(),
                   [](Rigidbody* x, Rigidbody* y) { return x->slot().depth < y->slot().depth; });
}

// --- Shapes and standalone colliders ----------------------------------------

bool WorldImpl::ShapeOutdated(const Collider& c, const Vec3& scale) const {
  const ColliderSlot& s = c.slot();
  if (c.shapeKey() != s.key || scale != s.scale) return true;
  // A missing shape counts as outdated only if it has not already failed with this same key and
  // scale. That stops a hopeless shape from being built again on every call.
  return !s.shape && !s.shapeFailed;
}

// The key and scale are stored even when creation fails, since ShapeOutdated uses them to decide
// when another try makes sense.
bool WorldImpl::MakeShape(Collider& c, const Vec3& scale) {
  ColliderSlot& s = c.slot();
  s.key = c.shapeKey();
  s.scale = scale;
  s.shape = c.CreateShape(scale);
  s.shapeFailed = !s.shape;
  return s.shape != nullptr;
}

// Creates the collider's own collision object, or brings an existing one up to date. A collider
// whose shape cannot be made ends up without an object.
void WorldImpl::MakeStandalone(Collider& c) {
  ColliderSlot& s = c.slot();
  Transform* t = c.transform();
  if (ShapeOutdated(c, t->lossyScale())) {
    // The old shape must live until the object points at the new one. The refresh afterwards drops
    // pairs whose collision algorithm was chosen for the old shape.
    auto old = std::move(s.shape);
    MakeShape(c, t->lossyScale());
    if (s.object && s.shape) {
      s.object->setCollisionShape(s.shape.get());
      RefreshProxy(s.object.get());
    }
  }
  if (!s.shape) {
    DropStandalone(c);
    return;
  }
  const bool create = !s.object;
  if (create) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserIndex(kColliderProxy);
    s.object->setUserPointer(&c);
    s.object->setCollisionShape(s.shape.get());
  }
  int flags =
      s.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Controllers and triggers carried by a body are expected to move, so they are kinematic.
  // Everything else here is static.
  const bool moving = c.isController() || s.attached;
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  s.friction = c.friction;
  s.bounciness = c.bounciness;
  s.object->setFriction(c.friction);
  s.object->setRestitution(c.bounciness);
  s.layer = c.gameObject()->layer();
  s.center = c.center;
  PlaceStandalone(c);
  s.changeCount = t->changeCount();
  // Added last, because the broadphase box comes from the pose and pair filtering reads the slot's
  // layer and trigger state. Bullet's own groups stay open, and ObjectsMayPair makes the real
  // decision.
  if (create) world->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Static geometry sleeps, so resting bodies next to it are not tested every step.
  s.object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// The shape stays in the slot, so a collider that becomes part of a body can reuse it.
void WorldImpl::DropStandalone(Collider& c) {
  ColliderSlot& s = c.slot();
  if (!s.object) return;
  // movedStatic holds raw pointers, so the entry must go before the object is freed.
  std::erase(movedStatic, s.object.get());
  if (s.object->getBroadphaseHandle()) world->removeCollisionObject(s.object.get());
  s.object.reset();
}

void WorldImpl::PlaceStandalone(Collider& c) {
  ColliderSlot& s = c.slot();
  Transform* t = c.transform();
  // A controller stays upright: its centre is added along the world axes, untouched by the
  // transform's rotation or scale.
  btTransform pose = c.isController() ? ToBt(t->position() + c.center, Quat(1, 0, 0, 0))
                                      : ToBt(t->TransformPoint(c.center), t->rotation());
  s.object->setWorldTransform(pose);
  s.object->setInterpolationWorldTransform(pose);
  // PairUnchanged compares this with the step counter, so the narrow phase runs again for an
  // object that was just placed.
  s.placedAt = steps;
  // Every placement of static geometry gets a new, higher stamp. Accepts compares it with
  // staticSince to leave out geometry that has not moved since then.
  if (!c.isController() && !s.attached) s.movedAt = ++staticMoves;
  if (s.object->getBroadphaseHandle()) {
    world->updateSingleAabb(s.object.get());
    movedStatic.push_back(s.object.get());
  }
}

void WorldImpl::SyncStandalone(Collider& c) {
  ColliderSlot& s = c.slot();
  Transform* t = c.transform();
  if (t->parent() != s.parent || (c.isTrigger && !c.isController()) != s.trigger) {
    structureDirty = true;  // the collider may now belong to another body, or none
    return;
  }
  if (!s.object) {
    // New data may make a shape now.
    if (!s.refused && (!s.shapeFailed || c.shapeKey() != s.key)) structureDirty = true;
    return;
  }
  const unsigned cc = t->changeCount();
  const bool moved = cc != s.changeCount || c.center != s.center;
  if (moved || c.shapeKey() != s.key) {
    const Vec3 scale = t->lossyScale();
    if (ShapeOutdated(c, scale)) {
      // Kept until this block ends, so the old shape still exists while the object is switched to
      // the new one or dropped.
      auto old = std::move(s.shape);
      if (!MakeShape(c, scale)) {
        DropStandalone(c);
        return;
      }
      s.object->setCollisionShape(s.shape.get());
      RefreshProxy(s.object.get());
    }
  }
  if (moved) {
    s.center = c.center;
    PlaceStandalone(c);
    s.changeCount = cc;
  }
  // Layers decide which pairs may exist, so the existing pairs have to be filtered again.
  if (const int layer = c.gameObject()->layer(); layer != s.layer) {
    s.layer = layer;
    RefreshProxy(s.object.get());
  }
  if (c.friction != s.friction || c.bounciness != s.bounciness) {
    s.friction = c.friction;
    s.bounciness = c.bounciness;
    s.object->setFriction(c.friction);
    s.object->setRestitution(c.bounciness);
  }
}

// --- Bodies ------------------------------------------------------------------

void WorldImpl::MakeBody(Rigidbody& b) {
  BodySlot& bs = b.slot();
  bs.motion = std::make_unique<btDefaultMotionState>(ToBt(b.transform()->position(), b.transform()->rotation()));
  // The mass of 1 and the missing shape are provisional. RebuildBody supplies the shape and
  // ConfigureBody the real settings, and only then does the body enter the world.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, bs.motion.get(), nullptr);
  bs.body = std::make_unique<btRigidBody>(info);
  bs.body->setUserIndex(kBodyProxy);
  bs.body->setUserPointer(&b);
  bs.shapeDirty = true;
  bs.generation++;
}

void WorldImpl::RebuildBody(Rigidbody& b) {
  BodySlot& bs = b.slot();
  btRigidBody* body = bs.body.get();
  if (!body) return;
  if (body->isInWorld()) world->removeRigidBody(body);
  // The body lets go of its shape before the compound it may point to is freed.
  body->setCollisionShape(nullptr);
  bs.compound.reset();

  Transform* bt = b.transform();
  const Vec3 bodyPos = bt->position();
  const Quat inv = glm::inverse(bt->rotation());
  std::vector<Collider*> kept;
  Vec3 weighted(0);
  float volume = 0;
  for (Collider* c : bs.children) {
    ColliderSlot& s = c->slot();
    Transform* ct = c->transform();
    const Vec3 scale = ct->lossyScale();
    if (ShapeOutdated(*c, scale)) MakeShape(*c, scale);
    if (!s.shape) continue;
    // Poses are kept relative to the body's origin here, and the shift to the centre of mass
    // follows once all volumes are known.
    s.relPos = inv * (ct->TransformPoint(c->center) - bodyPos);
    s.relRot = glm::normalize(inv * ct->rotation());
    s.center = c->center;
    s.changeCount = ct->changeCount();
    s.parent = ct->parent();
    s.layer = c->gameObject()->layer();
    s.friction = c->friction;
    s.bounciness = c->bounciness;
    // The index matches the child's place in the compound, because colliders without a shape are
    // left out of both. ColliderOf relies on this to map a hit back to its collider.
    s.childIndex = int(kept.size());
    // The floor keeps the total volume above zero, so the division below works for flat or empty
    // shapes.
    const float v = std::max(c->Volume(scale), 1e-6f);
    weighted += s.relPos * v;
    volume += v;
    kept.push_back(c);
  }
  bs.children = std::move(kept);
  // The centre of mass is the average of the collider centres weighted by volume. Volumes 1 at x =
  // 0 and 3 at x = 4 give (0 + 12) / 4 = 3.
  bs.com = volume > 0 ? weighted / volume : Vec3(0);

  if (bs.children.size() == 1 && Near(bs.children[0]->slot().relRot, Quat(1, 0, 0, 0))) {
    // One unrotated collider: its own shape, so Bullet's continuous detection
    // (which needs a convex shape) can work on it.
    body->setCollisionShape(bs.children[0]->slot().shape.get());
  } else if (!bs.children.empty()) {
    bs.compound = std::make_unique<btCompoundShape>(true, int(bs.children.size()));
    // Bullet takes a body's origin as its centre of mass, so the children are shifted by com. With
    // a single collider that shift is zero, which is why the branch above needs no offset.
    for (Collider* c : bs.children) {
      const ColliderSlot& s = c->slot();
      bs.compound->addChildShape(ToBt(s.relPos - bs.com, s.relRot), s.shape.get());
    }
    body->setCollisionShape(bs.compound.get());
  } else {
    // ConfigureBody gives up on a body without a shape, so one with no colliders gets a small
    // sphere. It takes part in no pair, since ObjectsMayPair finds no collider on it.
    if (!bs.placeholder) bs.placeholder = std::make_unique<btSphereShape>(0.05f);
    body->setCollisionShape(bs.placeholder.get());
  }
  bs.shapeDirty = false;
  // The new generation tells EnsureJoints and EnsureVehicles that frames measured from the old
  // centre of mass no longer hold.
  bs.generation++;
  linksDirty = true;
  ConfigureBody(b);
}

// Compares with the copies ConfigureBody takes. A new body setting has to be added in both places,
// or changes to it go unnoticed.
bool WorldImpl::BodyFieldsChanged(const Rigidbody& b) const {
  const BodySlot& bs = b.slot();
  return b.mass != bs.mass || b.drag != bs.drag || b.angularDrag != bs.angularDrag || b.sleepSpeed != bs.sleepSpeed ||
         b.sleepAngularSpeed != bs.sleepAngularSpeed || b.useGravity != bs.useGravity ||
         b.isKinematic != bs.kinematic || b.collisionDetectionMode != bs.ccd || b.constraints != bs.constraints;
}

void WorldImpl::ConfigureBody(Rigidbody& b) {
  BodySlot& bs = b.slot();
  btRigidBody* body = bs.body.get();
  if (!body || !body->getCollisionShape()) return;
  // Bullet sorts a body into its lists when it is added, so a change between kinematic and
  // simulated needs removal and a new addition.
  if (body->isInWorld()) world->removeRigidBody(body);

  bs.mass = b.mass;
  bs.drag = b.drag;
  bs.angularDrag = b.angularDrag;
  bs.sleepSpeed = b.sleepSpeed;
  bs.sleepAngularSpeed = b.sleepAngularSpeed;
  bs.useGravity = b.useGravity;
  bs.kinematic = b.isKinematic;
  bs.ccd = b.collisionDetectionMode;
  bs.constraints = b.constraints;

  // Bullet treats zero mass as immovable, so a simulated body gets at least a tiny one.
  const float mass = std::max(b.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!bs.kinematic) body->getCollisionShape()->calculateLocalInertia(mass, inertia);
  body->setMassProps(bs.kinematic ? 0.0f : mass, inertia);
  // setMassProps marks a massless body static; a kinematic body must stay in
  // Bullet's list of moving bodies so its velocity is taken from its motion.
  int flags =
      body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (bs.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (bs.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body->setCollisionFlags(flags);
  body->updateInertiaTensor();
  body->setDamping(Damping(b.drag), Damping(b.angularDrag));
  body->setSleepingThresholds(std::max(b.sleepSpeed, 0.0f), std::max(b.sleepAngularSpeed, 0.0f));

  const unsigned k = bs.constraints;
  using namespace RigidbodyConstraints;
  // A factor of 0 cancels motion along that world axis: FreezePositionY gives (1, 0, 1).
  body->setLinearFactor(
      btVector3((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1, (k & FreezePositionZ) ? 0 : 1));
  body->setAngularFactor(
      btVector3((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1, (k & FreezeRotationZ) ? 0 : 1));

  if (bs.ccd != CollisionDetectionMode::Discrete) {
    btVector3 lo, hi;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // The smallest half extent sets the scale. A box of 1 x 0.2 x 2 gives r = 0.1, so sweeping
    // starts at 0.05 of motion per step with a sphere of radius 0.08.
    const float r = std::max(std::min({half.x(), half.y(), half.z()}), 0.005f);
    body->setCcdMotionThreshold(r * 0.5f);
    body->setCcdSweptSphereRadius(r * 0.8f);
  } else {
    body->setCcdMotionThreshold(0);
    body->setCcdSweptSphereRadius(0);
  }
  // A Bullet body has one friction and one restitution, so the first collider's values stand for
  // all of them.
  if (!bs.children.empty()) {
    body->setFriction(bs.children[0]->friction);
    body->setRestitution(bs.children[0]->bounciness);
  }

  PlaceBody(b, true);
  world->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // This follows addRigidBody, which may assign the world's gravity itself. The flag also keeps
  // later changes of world gravity from reaching a body that must not feel it.
  if (bs.useGravity && !bs.kinematic) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(world->getGravity());
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  body->forceActivationState(bs.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body->setDeactivationTime(0);
}

void WorldImpl::PlaceBody(Rigidbody& b, bool teleport) {
  BodySlot& bs = b.slot();
  btRigidBody* body = bs.body.get();
  Transform* t = b.transform();
  const Quat r = t->rotation();
  // Bullet's pose is that of the centre of mass. With com (0, 1, 0) and the object at (5, 0, 0)
  // turned 90 degrees about z, the body goes to (4, 0, 0).
  const btTransform pose = ToBt(t->position() + r * bs.com, r);
  bs.motion->setWorldTransform(pose);
  body->setWorldTransform(pose);
  bs.placedAt = steps;
  // A kinematic body keeps its previous pose here, from which Bullet takes its
  // velocity at the next step; a teleport starts from rest there.
  if (teleport || !bs.kinematic) body->setInterpolationWorldTransform(pose);
  if (!bs.kinematic) body->activate(true);
  if (body->isInWorld()) {
    world->updateSingleAabb(body);
    // Bodies resting on a moved kinematic body must be woken by WakeTouching. A simulated body is
    // activated directly above.
    if (bs.kinematic) movedStatic.push_back(body);
  }
  bs.changeCount = t->changeCount();
}

void WorldImpl::SyncBody(Rigidbody& b) {
  BodySlot& bs = b.slot();
  if (!bs.body) return;
  if (BodyFieldsChanged(b)) {
    // Read beforehand, because ConfigureBody overwrites bs.kinematic.
    const bool wasKinematic = bs.kinematic;
    ConfigureBody(b);
    if (wasKinematic && !bs.kinematic) {
      // A released body starts at rest, whatever its last moves (or teleports) were.
      bs.body->setLinearVelocity(btVector3(0, 0, 0));
      bs.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // A kinematic body may leave a non-kinematic-only mesh collider behind, or gain it.
    if (wasKinematic != bs.kinematic) structureDirty = true;
  }
  Transform* bt = b.transform();
  bool refresh = false;
  for (Collider* c : bs.children) {
    ColliderSlot& s = c->slot();
    Transform* ct = c->transform();
    if ((c->isTrigger && !c->isController()) != s.trigger || ct->parent() != s.parent) {
      structureDirty = true;
      // The rest of this collider is left to the next pass, after ResolveStructure has decided
      // where it belongs.
      continue;
    }
    const unsigned cc = ct->changeCount();
    if (cc != s.changeCount || c->center != s.center || c->shapeKey() != s.key) {
      const Vec3 scale = ct->lossyScale();
      if (ShapeOutdated(*c, scale)) bs.shapeDirty = true;
      // A collider on the body's own object with an unchanged centre cannot shift against the
      // body, so the relative pose is worked out for the others alone.
      if (c->gameObject() != b.gameObject() || c->center != s.center) {
        const Quat inv = glm::inverse(bt->rotation());
        const Vec3 relPos = inv * (ct->TransformPoint(c->center) - bt->position());
        const Quat relRot = glm::normalize(inv * ct->rotation());
        // When a whole hierarchy moves, the relative poses stay the same and no rebuild follows.
        // The comparison is with the pose of the last rebuild, so small shifts add up until they
        // count.
        if (!Near(relPos, s.relPos) || !Near(relRot, s.relRot)) bs.shapeDirty = true;
      }
      s.changeCount = cc;
    }
    if (const int layer = c->gameObject()->layer(); layer != s.layer) {
      s.layer = layer;
      refresh = true;
    }
    if (c->friction != s.friction || c->bounciness != s.bounciness) {
      s.friction = c->friction;
      s.bounciness = c->bounciness;
      if (c == bs.children.front()) {
        bs.body->setFriction(c->friction);
        bs.body->setRestitution(c->bounciness);
      }
    }
  }
  // RebuildBody also configures, places and re-adds the body, which makes the steps below
  // unnecessary.
  if (bs.shapeDirty) {
    RebuildBody(b);
    return;
  }
  if (refresh) RefreshProxy(bs.body.get());
  // A moved kinematic body is not teleported, so it gains a velocity that pushes what it touches.
  // A simulated one is simply set down at the new pose.
  if (bt->changeCount() != bs.changeCount) PlaceBody(b, !bs.kinematic);
}

// --- Joints and vehicles -----------------------------------------------------

void WorldImpl::RemoveJointConstraint(Joint& j) {
  JointSlot& js = *j.slot_;
  if (!js.constraint) return;
  world->removeConstraint(js.constraint.get());
  js.constraint.reset();
  // The two bodies may collide again.
  if (js.a && js.a->slot().body) RefreshProxy(js.a->slot().body.get());
  if (js.b && js.b->slot().body) RefreshProxy(js.b->slot().body.get());
  // The stored frames stay, so a joint that is made again between the same bodies keeps its
  // original rest pose.
  js.a = js.b = nullptr;
}

void WorldImpl::EnsureJoints() {
  for (Joint* j : joints) {
    JointSlot& js = *j->slot_;
    Rigidbody* a = RegisteredBodyOn(j->gameObject(), &owner);
    Rigidbody* b = j->connectedBody.get();
    if (a && !a->slot().body) a = nullptr;
    // Without a connected body the joint ties to the world. A connected body that is not ready yet
    // means no constraint for now.
    const bool bReady = !b || (b->slot().registered && b->slot().world == &owner && b->slot().body);
    if (!a || !bReady || a == b) {
      RemoveJointConstraint(*j);
      continue;
    }
    const int ga = a->slot().generation, gb = b ? b->slot().generation : -1;
    // Nothing to do while both bodies and their generations are those the constraint was made for.
    if (js.constraint && js.a == a && js.b == b && js.generationA == ga && js.generationB == gb) continue;
    RemoveJointConstraint(*j);

    Transform* ta = a->transform();
    const Vec3 x = math::Normalized(ta->rotation() * j->axis);
    Vec3 z = glm::cross(x, math::Normalized(ta->rotation() * j->secondaryAxis()));
    // If the secondary axis is parallel to the main one, the cross product vanishes. World up
    // replaces it, or world x when the main axis itself is nearly vertical.
    if (glm::length2(z) < 1e-8f) z = glm::cross(x, std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    z = glm::normalize(z);
    const Vec3 y = glm::cross(z, x);
    const Quat frameRot = glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
    const Vec3 framePos = ta->TransformPoint(j->anchor);
    // The other side's frame is captured once per connected body, from the poses at that moment.
    // Capturing it at every rebuild would make whatever offset the joint has then its new rest
    // pose.
    if (!js.framesMade || js.framesFor != b) {
      if (b) {
        const Quat invB = glm::inverse(b->transform()->rotation());
        js.otherPos = invB * (framePos - b->transform()->position());
        js.otherRot = glm::normalize(invB * frameRot);
      } else {
        js.otherPos = framePos;
        js.otherRot = frameRot;
      }
      js.framesMade = true;
      js.framesFor = b;
    }
    btRigidBody& bodyA = *a->slot().body;
    // Bullet measures joint frames from the centre of mass, so the anchor is converted through the
    // body's own pose and not through the transform.
    const btTransform frameA = bodyA.getWorldTransform().inverse() * ToBt(framePos, frameRot);
    btTransform frameB = ToBt(js.otherPos, js.otherRot);
    if (b) {
      Transform* tb = b->transform();
      const btTransform otherWorld =
          ToBt(tb->position() + tb->rotation() * js.otherPos, glm::normalize(tb->rotation() * js.otherRot));
      frameB = b->slot().body->getWorldTransform().inverse() * otherWorld;
    }
    js.constraint = j->CreateConstraint(bodyA, frameA, b ? b->slot().body.get() : nullptr, frameB);
    if (!js.constraint) continue;
    world->addConstraint(js.constraint.get(), !j->enableCollision);
    js.a = a;
    js.b = b;
    js.generationA = ga;
    js.generationB = gb;
    // Drop any contact the two bodies had before they were tied.
    RefreshProxy(&bodyA);
    if (b) RefreshProxy(b->slot().body.get());
  }
}

void WorldImpl::RemoveVehicleAction(VehicleController& v) {
  VehicleSlot& vs = *v.slot_;
  // The world gives up the action before it is freed, and the vehicle goes before the raycaster it
  // points to.
  if (vs.vehicle) world->removeAction(vs.vehicle.get());
  vs.vehicle.reset();
  vs.raycaster.reset();
  vs.body = nullptr;
}

void WorldImpl::EnsureVehicles() {
  for (VehicleController* v : vehicles) {
    VehicleSlot& vs = *v->slot_;
    Rigidbody* rb = RegisteredBodyOn(v->gameObject(), &owner);
    if (!rb || !rb->slot().body) {
      RemoveVehicleAction(*v);
      // The warning is given once, and not when a Rigidbody exists but has no Bullet body yet.
      if (!rb && !vs.warned) {
        Log::Warning("Physics", "VehicleController on '" + v->gameObject()->name() +
                                    "' needs a Rigidbody on the same object; it does nothing");
        vs.warned = true;
      }
      continue;
    }
    if (vs.vehicle && vs.body == rb && vs.generation == rb->slot().generation && vs.wheelCount == v->wheels.size())
      continue;
    RemoveVehicleAction(*v);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = v->suspensionStiffness;
    tuning.m_suspensionCompression = v->suspensionCompression;
    tuning.m_suspensionDamping = v->suspensionRelaxation;
    // Bullet wants centimetres here, so 0.3 becomes 30.
    tuning.m_maxSuspensionTravelCm = v->maxSuspensionTravel * 100.0f;
    tuning.m_frictionSlip = v->frictionSlip;
    vs.raycaster = std::make_unique<VehicleRaycaster>(*this, *rb);
    btRigidBody* chassis = rb->slot().body.get();
    vs.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, vs.raycaster.get());
    vs.vehicle->setCoordinateSystem(0, 1, 2);
    const Vec3 scale = v->transform()->lossyScale();
    for (const VehicleController::Wheel& w : v->wheels) {
      // The chassis origin is the centre of mass, so each wheel's scaled position is shifted by
      // com.
      btWheelInfo& info = vs.vehicle->addWheel(ToBt(w.position * scale - rb->slot().com), btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), v->suspensionRestLength, w.radius, tuning, w.steer);
      info.m_rollInfluence = v->rollInfluence;
    }
    world->addAction(vs.vehicle.get());
    // A sleeping chassis would not respond to its wheels' forces.
    chassis->forceActivationState(DISABLE_DEACTIVATION);
    vs.body = rb;
    vs.generation = rb->slot().generation;
    vs.wheelCount = v->wheels.size();
  }
}

// A static or kinematic object that moved wakes the bodies resting on it.
void WorldImpl::WakeTouching() {
  if (movedStatic.empty()) return;
  // A sorted list: built without the heap, and a few dozen entries at most.
  std::sort(movedStatic.begin(), movedStatic.end());
  auto moved = [this](const btCollisionObject* o) {
    return std::binary_search(movedStatic.begin(), movedStatic.end(), o);
  };
  // The manifolds come from the last collision pass, so they still name the bodies that touched an
  // object before it moved.
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o1->isStaticOrKinematicObject() && moved(o0)) const_cast<btCollisionObject*>(o1)->activate();
    if (!o0->isStaticOrKinematicObject() && moved(o1)) const_cast<btCollisionObject*>(o0)->activate();
  }
  movedStatic.clear();
}

}  // namespace engine::physics_detail
