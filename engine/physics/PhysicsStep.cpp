// One physics step: inputs in, Bullet's step, poses out, then the trigger
// and collision callbacks.

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"

namespace engine::physics_detail {

namespace {

// A pair enters when the shapes overlap (triggers) or come within 5 mm
// (solids), and stays until they are a little further apart, so resting
// contacts do not flicker in and out.
constexpr float kTriggerEnter = 0.0f;
constexpr float kTriggerKeep = 0.01f;
constexpr float kContactEnter = 0.005f;
constexpr float kContactKeep = 0.02f;

struct RawContact {
  Vec3 onLow{0};   // point on the lower-id collider's surface
  Vec3 onHigh{0};  // point on the other
  Vec3 normal{0};  // towards the lower-id collider
  float distance = 0;
  float impulse = 0;
};

struct Touch {
  Collider* a = nullptr;  // the lower id; null when already gone as the step ended
  Collider* b = nullptr;
  bool trigger = false;
  float closest = 1e30f;
  std::vector<RawContact> contacts;
};

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct Event {
  EventKind kind;
  Touch touch;
};

Vec3 VelocityOf(const Collider& c) {
  if (const CharacterController* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
  if (Rigidbody* rb = c.attachedRigidbody()) return rb->slot().preStepVelocity;
  return Vec3(0);
}

// Every live component on the collider's object and on its body's object,
// as they are when its delivery starts (components added by a callback wait
// for the next one). Raw pointers suffice: components are freed only between
// frames (queued destruction, scene loads), never during the fixed step.
void ReceiversOf(Collider& c, std::vector<Component*>& out) {
  out.clear();
  auto add = [&out](GameObject* o) {
    if (!o || !o->activeInHierarchy() || o->destroying()) return;
    for (auto& comp : o->components())
      if (comp.get() != o->transform()) out.push_back(comp.get());
  };
  add(c.gameObject());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject()) add(rb->gameObject());
}

template <typename Fn>
void Deliver(Collider& self, std::vector<Component*>& scratch, Fn&& fn) {
  ReceiversOf(self, scratch);
  for (Component* comp : scratch) {
    if (comp->destroying() || !comp->gameObject()->activeInHierarchy()) continue;
    fn(*comp);
  }
}

Collision MakeCollision(Collider& self, Collider& other, const Touch& t, bool selfIsLow) {
  Collision col;
  col.collider = &other;
  col.thisCollider = &self;
  col.rigidbody = other.attachedRigidbody();
  col.gameObject = other.gameObject();
  col.transform = other.transform();
  col.relativeVelocity = VelocityOf(self) - VelocityOf(other);
  for (const RawContact& r : t.contacts) {
    ContactPoint p;
    p.normal = selfIsLow ? r.normal : -r.normal;
    p.point = selfIsLow ? r.onHigh : r.onLow;  // on the other collider's surface
    p.separation = r.distance;
    p.thisCollider = &self;
    p.otherCollider = &other;
    col.impulse += p.normal * r.impulse;
    col.contacts.push_back(p);
  }
  return col;
}

}  // namespace

void WorldImpl::Step(float dt) {
  Sync();
  for (Rigidbody* b : bodies)
    if (auto& body = b->slot().body) b->slot().preStepVelocity = ToVec(body->getLinearVelocity());
  ApplyVehicleInputs(dt);
  // maxSubSteps 0: exactly one step of dt, the engine's fixed step.
  world->stepSimulation(dt, 0, dt);
  ++steps;
  RebalanceGrownTrees();  // resting objects move to the other tree during the step
  CapVehicleSpeeds();
  WriteBack();
  PlaceWheelVisuals();
  ProcessContacts();
}

void WorldImpl::ApplyVehicleInputs(float dt) {
  for (VehicleController* v : vehicles) {
    VehicleSlot& vs = *v->slot_;
    if (!vs.vehicle || !vs.body) continue;
    btRaycastVehicle& car = *vs.vehicle;
    btRigidBody& chassis = *vs.body->slot().body;
    const float steer = math::Clamp(v->steering_, -1, 1);
    const float throttle = math::Clamp(v->throttle_, 0, 1);
    const float brakeInput = -math::Clamp(v->footBrake_, -1, 0);
    const float hand = math::Clamp(v->handBrake_, 0, 1);
    const Vec3 velocity = ToVec(chassis.getLinearVelocity());
    const Vec3 forward = ToQuat(chassis.getWorldTransform().getRotation()) * Vec3(0, 0, 1);
    const float forwardKmh = glm::dot(velocity, forward) * 3.6f;

    float drive = 0, brake = 0;
    if (throttle > 0) {
      if (forwardKmh < -1.0f)
        brake += throttle * v->brakeForce;  // rolling backwards: stop first
      else if (forwardKmh < v->topSpeed)
        drive = throttle * v->motorForce;
    }
    if (brakeInput > 0) {
      if (forwardKmh > 1.0f)
        brake += brakeInput * v->brakeForce;
      else if (-forwardKmh < v->reverseTopSpeed)
        drive -= brakeInput * v->reverseForce;
    }
    int driven = 0, handBraked = 0;
    for (const auto& w : v->wheels) {
      driven += w.drive ? 1 : 0;
      handBraked += w.handBrake ? 1 : 0;
    }
    const int n = int(std::min<std::size_t>(v->wheels.size(), std::size_t(car.getNumWheels())));
    for (int i = 0; i < n; ++i) {
      const auto& w = v->wheels[std::size_t(i)];
      btWheelInfo& info = car.getWheelInfo(i);
      info.m_suspensionStiffness = v->suspensionStiffness;
      info.m_wheelsDampingCompression = v->suspensionCompression;
      info.m_wheelsDampingRelaxation = v->suspensionRelaxation;
      info.m_maxSuspensionTravelCm = v->maxSuspensionTravel * 100.0f;
      info.m_frictionSlip = v->frictionSlip;
      info.m_rollInfluence = v->rollInfluence;
      info.m_suspensionRestLength1 = v->suspensionRestLength;
      info.m_wheelsRadius = w.radius;
      car.applyEngineForce(w.drive && driven ? drive / float(driven) : 0.0f, i);
      // Bullet's brake is the largest impulse a wheel may take in one step.
      float wheelBrake = brake / float(n);
      if (w.handBrake && handBraked) wheelBrake += hand * v->handBrakeForce / float(handBraked);
      if (drive == 0) wheelBrake += v->rollingResistance / float(n);
      car.setBrake(wheelBrake * dt, i);
      car.setSteeringValue(w.steer ? steer * v->maxSteerAngle * kDeg2Rad : 0.0f, i);
    }
    chassis.forceActivationState(DISABLE_DEACTIVATION);
  }
}

// Never faster than the top speed either way, as read after the step.
void WorldImpl::CapVehicleSpeeds() {
  for (VehicleController* v : vehicles) {
    VehicleSlot& vs = *v->slot_;
    if (!vs.vehicle || !vs.body) continue;
    btRigidBody& chassis = *vs.body->slot().body;
    const Vec3 velocity = ToVec(chassis.getLinearVelocity());
    const Vec3 forward = ToQuat(chassis.getWorldTransform().getRotation()) * Vec3(0, 0, 1);
    const float speedKmh = glm::length(Vec2(velocity.x, velocity.z)) * 3.6f;
    const float limit = glm::dot(velocity, forward) >= 0 ? v->topSpeed : v->reverseTopSpeed;
    if (speedKmh > limit) {
      const float k = limit / speedKmh;
      chassis.setLinearVelocity(btVector3(velocity.x * k, velocity.y, velocity.z * k));
    }
  }
}

void WorldImpl::WriteBack() {
  for (Rigidbody* b : writeOrder) {
    BodySlot& bs = b->slot();
    btRigidBody* body = bs.body.get();
    if (!body || bs.kinematic || !body->isActive()) continue;
    const btTransform& pose = body->getWorldTransform();
    const Quat r = ToQuat(pose.getRotation());
    b->transform()->SetPositionAndRotation(ToVec(pose.getOrigin()) - r * bs.com, r);
  }
  // Children move with their parents, so the counts are read once all are written.
  for (Rigidbody* b : writeOrder) {
    BodySlot& bs = b->slot();
    if (!bs.body) continue;
    bs.changeCount = b->transform()->changeCount();
    for (Collider* c : bs.children) c->slot().changeCount = c->transform()->changeCount();
  }
}

void WorldImpl::PlaceWheelVisuals() {
  for (VehicleController* v : vehicles) {
    VehicleSlot& vs = *v->slot_;
    if (!vs.vehicle) continue;
    const Quat chassis = v->transform()->rotation();
    const int n = std::min(int(v->wheels.size()), vs.vehicle->getNumWheels());
    for (int i = 0; i < n; ++i) {
      Transform* visual = v->wheels[std::size_t(i)].visual.get();
      if (!visual) continue;
      vs.vehicle->updateWheelTransform(i, false);
      const btWheelInfo& info = vs.vehicle->getWheelInfo(i);
      const Quat spin = math::AngleAxis(info.m_rotation * kRad2Deg, Vec3(1, 0, 0));
      const Quat steer = math::AngleAxis(info.m_steering * kRad2Deg, Vec3(0, 1, 0));
      visual->SetPositionAndRotation(ToVec(info.m_worldTransform.getOrigin()), chassis * steer * spin);
    }
  }
}

void WorldImpl::ProcessContacts() {
  // Every contact point, grouped by the pair of colliders it belongs to
  // (in the order of the pairs' keys, and of the points within a pair).
  contactRefs.clear();
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      contactRefs.push_back({PairKey(c0->slot().id, c1->slot().id), std::uint32_t(contactRefs.size()), &pt, c0, c1});
    }
  }
  // Stable by key (the order of the points within a pair counts), without
  // the buffer a stable sort takes from the heap every step.
  std::sort(contactRefs.begin(), contactRefs.end(),
            [](const ContactRef& x, const ContactRef& y) { return x.key != y.key ? x.key < y.key : x.seq < y.seq; });

  // Pairs touching now, against those touching after the last step (both in
  // key order): enter and stay events for the first, exits for the rest.
  std::vector<Event> events, exits;
  nextPairs.clear();
  auto old = pairs.begin();
  auto leave = [&](std::pair<std::uint64_t, PairState>& p) {
    Touch t;
    t.a = p.second.a.get();
    t.b = p.second.b.get();
    t.trigger = p.second.trigger;
    exits.push_back({p.second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, std::move(t)});
  };
  for (std::size_t first = 0; first < contactRefs.size();) {
    const std::uint64_t key = contactRefs[first].key;
    std::size_t last = first;
    float closest = 1e30f;
    for (; last < contactRefs.size() && contactRefs[last].key == key; ++last)
      closest = std::min(closest, contactRefs[last].point->getDistance());
    const ContactRef& head = contactRefs[first];
    const bool trigger = head.c0->slot().trigger || head.c1->slot().trigger;
    for (; old != pairs.end() && old->first < key; ++old) leave(*old);
    const bool was = old != pairs.end() && old->first == key;
    const bool touching = trigger ? (was ? closest < kTriggerKeep : closest <= kTriggerEnter)
                                  : (was ? closest < kContactKeep : closest < kContactEnter);
    if (!touching) {
      if (was) leave(*old++);
      first = last;
      continue;
    }
    if (was) {
      nextPairs.push_back(std::move(*old++));
      nextPairs.back().second.trigger = trigger;
    } else {
      const bool lowIs0 = head.c0->slot().id < head.c1->slot().id;
      nextPairs.push_back({key, PairState{lowIs0 ? head.c0 : head.c1, lowIs0 ? head.c1 : head.c0, trigger}});
    }
    if (trigger || !was) {
      Touch t;
      t.a = nextPairs.back().second.a.get();
      t.b = nextPairs.back().second.b.get();
      t.trigger = trigger;
      t.closest = closest;
      if (!trigger)
        for (std::size_t k = first; k < last; ++k) {
          const ContactRef& c = contactRefs[k];
          const btManifoldPoint& pt = *c.point;
          const float d = pt.getDistance();
          if (d >= kContactKeep) continue;
          const bool lowIs0 = c.c0->slot().id < c.c1->slot().id;
          RawContact r;
          // Bullet's normal is on body 1, pointing at body 0.
          r.normal = lowIs0 ? ToVec(pt.m_normalWorldOnB) : -ToVec(pt.m_normalWorldOnB);
          r.onLow = ToVec(lowIs0 ? pt.m_positionWorldOnA : pt.m_positionWorldOnB);
          r.onHigh = ToVec(lowIs0 ? pt.m_positionWorldOnB : pt.m_positionWorldOnA);
          r.distance = d;
          r.impulse = pt.getAppliedImpulse();
          t.contacts.push_back(r);
        }
      events.push_back({trigger ? (was ? EventKind::TriggerStay : EventKind::TriggerEnter) : EventKind::CollisionEnter,
                        std::move(t)});
    }
    first = last;
  }
  for (; old != pairs.end(); ++old) leave(*old);
  std::swap(pairs, nextPairs);

  // Exits first: leaving one volume and entering the next in the same step
  // (two ladder triggers) leaves the receiver in the state of the new one.
  exits.insert(exits.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  for (Event& e : exits) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.touch.a : e.touch.b;
      Collider* other = side == 0 ? e.touch.b : e.touch.a;
      if (!self || !other) break;  // a destroyed collider: no callbacks for the pair
      switch (e.kind) {
        case EventKind::TriggerEnter: Deliver(*self, receivers, [&](Component& c) { c.OnTriggerEnter(*other); }); break;
        case EventKind::TriggerStay: Deliver(*self, receivers, [&](Component& c) { c.OnTriggerStay(*other); }); break;
        case EventKind::TriggerExit: Deliver(*self, receivers, [&](Component& c) { c.OnTriggerExit(*other); }); break;
        case EventKind::CollisionEnter: {
          const Collision col = MakeCollision(*self, *other, e.touch, side == 0);
          Deliver(*self, receivers, [&](Component& c) { c.OnCollisionEnter(col); });
          break;
        }
        case EventKind::CollisionExit: {
          const Collision col = MakeCollision(*self, *other, e.touch, side == 0);
          Deliver(*self, receivers, [&](Component& c) { c.OnCollisionExit(col); });
          break;
        }
      }
    }
  }
}

}  // namespace engine::physics_detail
