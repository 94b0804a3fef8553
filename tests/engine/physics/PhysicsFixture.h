/*
 * Gives each test a fresh PhysicsWorld inside the engine of the base fixture, plus one-line
 * builders for colliders, bodies and characters. The builders go through Object, which places the
 * object before a component is added, and they set the component's fields afterwards, while it is
 * already attached. They return the component, so a test can change more fields before it calls
 * Steps or makes a query.
 */
#pragma once
// An engine with a physics world, helpers to build small scenes, and a
// component that records the physics callbacks it receives.

#include <memory>
#include <string>
#include <vector>

#include "../core/EngineFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

// Has to sit on the object whose callbacks are wanted. Entries of all kinds share one list, so
// their order is the order of arrival; the full data is kept only for collision enters and
// controller hits.
class CallbackRecorder : public Component {
 public:
  struct Entry {
    std::string what;   // "trigger enter", "collision exit", "controller hit", ...
    std::string other;  // the other object's name
  };
  std::vector<Entry> entries;
  std::vector<Collision> collisions;
  std::vector<ControllerColliderHit> hits;

  // An empty `other` matches any object: Count("trigger enter") counts every enter, Count("trigger
  // enter", "ball") only those with the object named "ball".
  int Count(const std::string& what, const std::string& other = "") const {
    int n = 0;
    for (auto& e : entries)
      if (e.what == what && (other.empty() || e.other == other)) ++n;
    return n;
  }
  void OnTriggerEnter(Collider& o) override { entries.push_back({"trigger enter", o.gameObject()->name()}); }
  void OnTriggerStay(Collider& o) override { entries.push_back({"trigger stay", o.gameObject()->name()}); }
  void OnTriggerExit(Collider& o) override { entries.push_back({"trigger exit", o.gameObject()->name()}); }
  void OnCollisionEnter(const Collision& c) override {
    entries.push_back({"collision enter", c.gameObject->name()});
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override { entries.push_back({"collision exit", c.gameObject->name()}); }
  void OnControllerColliderHit(const ControllerColliderHit& h) override {
    entries.push_back({"controller hit", h.gameObject->name()});
    hits.push_back(h);
  }
};

class PhysicsTest : public EngineTest {
 protected:
  // The base class goes first because the world needs its engine. Layer names outlive a single
  // engine, so they are reset here and again in TearDown; otherwise names set by one test would
  // show up in the next.
  void SetUp() override {
    EngineTest::SetUp();
    Layers::Reset();
    world = engine->AddSystem(std::make_unique<PhysicsWorld>(*engine));
  }
  void TearDown() override {
    EngineTest::TearDown();
    Layers::Reset();
  }

  GameObject* Object(const std::string& name, const Vec3& pos) {
    GameObject* o = engine->CreateObject(name);
    o->transform()->SetPosition(pos);
    return o;
  }
  BoxCollider* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
    GameObject* o = Object(name, pos);
    o->SetLayer(layer);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
  SphereCollider* Ball(const std::string& name, const Vec3& pos, float radius, float mass = 1) {
    GameObject* o = Object(name, pos);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    o->AddComponent<Rigidbody>()->mass = mass;
    return s;
  }
  // A closed box made of triangles, as level geometry comes.
  MeshCollider* MeshBox(const std::string& name, const Vec3& pos, const Vec3& size) {
    auto* m = Object(name, pos)->AddComponent<MeshCollider>();
    const Vec3 h = size * 0.5f;
    std::vector<Vec3> v;
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5 is (+x,
    // -y, +z).
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Two triangles a face, in the order -z, +z, -y, +y, -x, +x; the indices depend on the corner
    // numbering above.
    m->SetMesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    return m;
  }
  // The box is 1 thick, so its centre lies half a unit below `top`.
  BoxCollider* Floor(float top = 0, float size = 40) { return Box("floor", {0, top - 0.5f, 0}, {size, 1, size}); }
  CharacterController* Character(const Vec3& feet, float height = 1.8f, float radius = 0.3f) {
    GameObject* o = Object("character", feet);
    auto* cc = o->AddComponent<CharacterController>();
    cc->height = height;
    cc->radius = radius;
    // Lifts the capsule so that its lower end is one skin width above the object's origin, which
    // makes the position passed in the feet. Uses the height just set, so a test that changes the
    // height later must set the center again.
    cc->center = {0, height / 2 + cc->skinWidth, 0};
    return cc;
  }
  // Physics steps of the engine's fixed step, one frame each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step(engine->clock().fixedDeltaTime);
  }

  // Borrowed: the engine owns the world, and SetUp points this at a new one for each test.
  PhysicsWorld* world = nullptr;
};

}  // namespace engine::testing
