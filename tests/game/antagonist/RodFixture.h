/*
 * Gives the tests a running engine with the game's systems, a level made of boxes, a navigation
 * surface, a scene controller and a player they can move, so that Rod can be driven in fixed
 * steps. SetUp leaves the scene empty. A test then adds its boxes, zones, waypoints and start
 * points, and calls StartRod last, because the mesh is built from the boxes listed at that moment.
 * Run and RunUntil advance the clock, while sound requests and Rod's log messages collect in
 * vectors that the test reads afterwards.
 */
#pragma once
// Small real scenes for Rod: a floor with a navigation mesh, the scene's
// zone registry with zones and waypoints, Rod from his shipped template and
// a stand-in player (a capsule tagged "Player" that sight rays hit).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../GameTestFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavGeometrySource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameSystems.h"
#include "game/GameTemplates.h"
#include "game/antagonist/ChasedPlayer.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/antagonist/RodSceneController.h"
#include "game/antagonist/WayPointsZoneBehaviour.h"
#include "game/antagonist/WaypointBehaviour.h"

namespace velorin::test {

// The player as Rod sees him, on a capsule of its own.
class PlayerStandIn : public ChasedPlayer {
 public:
  explicit PlayerStandIn(engine::GameObject* body) : body_(body) { ClaimChasedPlayer(); }
  ~PlayerStandIn() { ReleaseChasedPlayer(); }
  PlayerStandIn(const PlayerStandIn&) = delete;
  PlayerStandIn& operator=(const PlayerStandIn&) = delete;

  // The body's position lies 0.65 m above the feet. MoveTo adds the same offset, so feet placed at
  // y = 0 put the body at 0.65 and this returns 0 again; change both together.
  engine::Vec3 FeetPoint() const override { return body_->transform()->position() - engine::Vec3(0, 0.65f, 0); }
  // eyeHeight counts from the body's position, not from the feet: the default 1.1 puts the eyes
  // 0.65 + 1.1 = 1.75 m above the floor he stands on.
  engine::Vec3 EyePoint() const override { return body_->transform()->position() + engine::Vec3(0, eyeHeight, 0); }
  engine::Vec3 BodyPoint() const override { return body_->transform()->position(); }
  engine::Vec3 SightPoint() const override { return body_->transform()->position() + engine::Vec3(0, 0.4f, 0); }
  bool InKart() const override { return inKart; }
  bool KartPoint(engine::Vec3&) const override { return false; }
  float KartSpeed() const override { return kartSpeed; }
  bool ClimbingLadder() const override { return false; }
  bool Hidden() const override { return false; }
  WayPointsZoneBehaviour* Zone() const override { return zone.get(); }
  bool KnowsHeIsChased() const override { return false; }
  void StopChasingMusic() override {}
  bool HidingPlacePoint(engine::Vec3&) const override { return false; }
  void PulledOutOfHiding() override {}
  // Only counts the calls, so a test can tell whether the player was made to look at Rod.
  void LookAtRod(const engine::Transform*, float) override { ++looks; }
  void KeepLookingAt(const engine::Vec3&) override {}

  void MoveTo(engine::Vec3 feet) { body_->transform()->SetPosition(feet + engine::Vec3(0, 0.65f, 0)); }

  // Null until a test sets it. MoveTo does not update it, so a test that moves the player into
  // another zone has to assign that zone too.
  engine::Handle<WayPointsZoneBehaviour> zone;
  float eyeHeight = 1.1f;
  bool inKart = false;
  float kartSpeed = 0;
  int looks = 0;

 private:
  engine::GameObject* body_;
};

class RodFixture : public GameTestFixture {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  // The listener is added before any object exists, so no sound request is missed. Rod's pointer
  // is read last, after the controller has been added, and StartRod checks it before use.
  void SetUp() override {
    GameTestFixture::SetUp();
    MakeEngine();
    audio = InstallGameSystems(*engine, VELORIN_TEST_ASSETS, SilentAudio()).audio;
    audio->playRequested.AddListener([this](const engine::SoundRequest& r) { sounds.push_back(r); });
    level = engine->CreateObject("Level")->AddComponent<engine::NavGeometrySource>();
    surface = engine->CreateObject("Navigation")->AddComponent<engine::NavMeshSurface>();
    surface->useColliders = false;  // the level's boxes only: a door is no wall to the mesh
    scene = engine->CreateObject("RodPlacement")->AddComponent<RodSceneController>();
    rod = RodBehaviour::instance;
  }
  // The player goes first, while the body it points to still exists, and its destructor releases
  // the claim. Layers and tags are process-wide, so without the resets one test's names would
  // reach the next.
  void TearDown() override {
    player.reset();
    GameTestFixture::TearDown();
    engine::Layers::Reset();
    engine::Tags::Reset();
  }
  void OnLogLine(const LogLine& line) override {
    if (line.category == "Rod") decisions.push_back(line.message);
  }

  // A solid box of the level, on the mesh and in physics.
  engine::GameObject* Solid(const std::string& name, engine::Vec3 centre, engine::Vec3 size,
                            const std::string& tag = "HardSurface") {
    // The box is entered twice, once for the mesh and once as a collider, with the same centre and
    // full size. One added after StartRod blocks bodies and rays but is absent from the mesh until
    // the surface is built again.
    level->boxes.push_back({centre, size});
    engine::GameObject* o = engine->CreateObject(name);
    o->SetTag(tag);
    o->transform()->SetPosition(centre);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  // The slab is 1 m thick and centred at -0.5, so its top face is at y = 0, the height the tests
  // use for feet and start points.
  void Floor(float sx = 30, float sz = 30) { Solid("Floor", {0, -0.5f, 0}, {sx, 1, sz}); }

  template <typename Z = WayPointsZoneBehaviour>
  Z* Zone(const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
    // The box is a trigger and is not added to level->boxes, so a zone neither blocks movement nor
    // alters the mesh. A centre at y = 1.5 with a height of 3 makes it stand on the floor.
    engine::GameObject* o = engine->CreateObject(name);
    o->transform()->SetPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o->AddComponent<Z>();
  }
  WaypointBehaviour* Waypoint(WayPointsZoneBehaviour* zone, const std::string& name, engine::Vec3 at,
                              RodState arrival = RodState::IDLE) {
    engine::GameObject* o = engine->CreateObject(name, zone->transform());
    o->transform()->SetPosition(at);
    auto* w = o->AddComponent<WaypointBehaviour>();
    w->state = arrival;
    return w;
  }
  // Each call adds one more candidate to the controller's list; a test that needs a fixed place
  // for Rod adds just one.
  void StartPoint(engine::Vec3 at) {
    engine::GameObject* o = engine->CreateObject("RodStart");
    o->transform()->SetPosition(at);
    scene->startPositions.emplace_back(o->transform());
  }

  // Builds the mesh, lets the zones register and starts Rod as a scene start does.
  void StartRod(float facingYaw = 0) {
    // A failed ASSERT leaves this helper only; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(surface->Build());
    engine->Step(kStep);
    ASSERT_NE(rod, nullptr);
    scene->StartRodInNewScene();
    // The yaw is set after the start so that placing Rod cannot overwrite it.
    rod->transform()->SetEulerAngles({0, facingYaw, 0});
    engine->Step(kStep);
  }
  // The stand-in player, feet at `feet`.
  PlayerStandIn& Player(engine::Vec3 feet) {
    engine::GameObject* o = engine->CreateObject("Player");
    o->SetTag("Player");
    int layer = engine::Layers::NameToLayer("Player");
    // A negative number means there is no layer of that name; the object then keeps its default
    // layer.
    if (layer >= 0) o->SetLayer(layer);
    auto* c = o->AddComponent<engine::CapsuleCollider>();
    c->height = 1.2f;
    c->radius = 0.2f;
    player = std::make_unique<PlayerStandIn>(o);
    player->MoveTo(feet);
    return *player;
  }

  void Run(double seconds) { engine->RunFor(seconds, kStep); }
  // Steps before it asks, so a condition that already holds still costs one step. The last check
  // gives an answer even when seconds is 0 and the loop never runs.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double until = engine->clock().time + seconds;
    while (engine->clock().time < until) {
      engine->Step(kStep);
      if (done()) return true;
    }
    return done();
  }
  bool RunUntilState(RodState s, double seconds) {
    return RunUntil([&] { return rod->state == s; }, seconds);
  }
  int SoundCount(const std::string& group) const {
    int n = 0;
    for (const auto& s : sounds)
      if (s.group == group) ++n;
    return n;
  }
  // Leaves height out: (0, 0, 0) and (3, 5, 4) are 5 m apart here.
  float FlatDistance(engine::Vec3 a, engine::Vec3 b) const { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

  engine::AudioManager* audio = nullptr;
  engine::NavGeometrySource* level = nullptr;
  engine::NavMeshSurface* surface = nullptr;
  RodSceneController* scene = nullptr;
  RodBehaviour* rod = nullptr;
  std::unique_ptr<PlayerStandIn> player;
  std::vector<engine::SoundRequest> sounds;
  std::vector<std::string> decisions;
};

}  // namespace velorin::test
