/*
 * Each test gets a fresh engine that already holds one geometry source and one surface. Box, Floor
 * and Wall only append to the level's boxes; the mesh takes them in at the next Build or Rescan,
 * or when the surface starts. Query and Walkable go straight to the surface's mesh, so they need
 * one to have been built. Time moves only through Frames and RunUntil, and log messages of warning
 * level or above collect in problems.
 */
#pragma once
// Small real levels for the navigation tests: boxes of level geometry in one
// NavGeometrySource, a NavMeshSurface, and an agent that records its hooks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavGeometrySource.h"
#include "engine/navigation/NavMeshCut.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine::testing {

struct RecordingAgent : NavAgent {
  // Failed plans are kept too, with found false. The vector grows as the agent re-plans, so copy
  // an entry before stepping on; a reference may dangle.
  std::vector<NavPath> plans;
  int arrivals = 0;
  std::vector<NavLinkTraversal> linksStarted;
  std::vector<NavLinkTraversal> linksEnded;
  bool refuseMoves = false;

  void OnPathComplete(const NavPath& path) override { plans.push_back(path); }
  void OnTargetReached() override { ++arrivals; }
  void FinalizeMovement(const Vec3& next, const Quat& rotation) override {
    // Skipping the base call drops the step the agent worked out, as if something held it in
    // place.
    if (!refuseMoves) NavAgent::FinalizeMovement(next, rotation);
  }
  void OnOffMeshLinkStart(const NavLinkTraversal& link) override { linksStarted.push_back(link); }
  void OnOffMeshLinkEnd(const NavLinkTraversal& link) override { linksEnded.push_back(link); }
};

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    // Installed before the engine exists, so warnings from its construction are caught as well.
    sink_ = Log::AddSink([this](LogLevel level, std::string_view cat, std::string_view msg) {
      if (level >= LogLevel::Warning) problems.push_back(std::string(cat) + ": " + std::string(msg));
    });
    engine = std::make_unique<Engine>();
    level = engine->CreateObject("level")->AddComponent<NavGeometrySource>();
    surface = engine->CreateObject("navmesh")->AddComponent<NavMeshSurface>();
  }
  void TearDown() override {
    // The engine goes first, while the sink still collects what it logs on the way down. The sink
    // captures this and must be removed before the fixture dies.
    engine.reset();
    Log::RemoveSink(sink_);
    Log::SetConsole(true);
  }

  // Stored as centre and full size: corners {4.4, 0, 4.4} and {5.6, 2, 5.6} become {5, 1, 5} and
  // {1.2, 2, 1.2}. Keep lo below hi on every axis, as a negative size is reported as bad level
  // data.
  void Box(const Vec3& lo, const Vec3& hi) { level->boxes.push_back({(lo + hi) * 0.5f, hi - lo}); }
  // A floor slab whose top is at y.
  void Floor(float x0, float z0, float x1, float z1, float y = 0) { Box({x0, y - 0.2f, z0}, {x1, y, z1}); }
  void Wall(float x0, float z0, float x1, float z1, float height = 2.5f) { Box({x0, 0, z0}, {x1, height, z1}); }

  RecordingAgent* SpawnAgent(const Vec3& at, const std::string& name = "agent") {
    GameObject* o = engine->CreateObject(name);
    o->transform()->SetPosition(at);
    auto* a = o->AddComponent<RecordingAgent>();
    a->maxSpeed = 2.0f;
    return a;
  }
  NavMeshCut* AddCut(const Vec3& at, const Vec3& size, float yawDegrees = 0, const std::string& name = "cut") {
    GameObject* o = engine->CreateObject(name);
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles({0, yawDegrees, 0});
    auto* c = o->AddComponent<NavMeshCut>();
    c->size = size;
    return c;
  }
  NavMeshLink* AddLink(const Vec3& from, const Vec3& to, NavLinkKind kind, bool bidirectional) {
    auto* l = engine->CreateObject("link")->AddComponent<NavMeshLink>();
    l->start = from;
    l->end = to;
    l->kind = kind;
    l->bidirectional = bidirectional;
    return l;
  }

  void Frames(int n) { engine->Run(n, 1.0f / 60.0f); }
  // Steps frames until `done` holds or `seconds` of game time have passed.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    // The limit is game time from now. With seconds at 0 no frame runs and the answer is done() as
    // it stands.
    const double until = engine->clock().time + seconds;
    while (engine->clock().time < until) {
      engine->Step(1.0f / 60.0f);
      if (done()) return true;
    }
    return done();
  }

  // A query as an agent that may crouch would make it.
  NavPath Query(const Vec3& from, const Vec3& to, bool canCrouch = true) {
    dtQueryFilter f;
    f.setIncludeFlags(std::uint16_t(kNavFlagWalk | kNavFlagLink | (canCrouch ? kNavFlagCrouch : 0)));
    // Detour lets exclusion win, so a disabled polygon is refused even if it also carries an
    // included flag.
    f.setExcludeFlags(kNavFlagDisabled);
    return surface->mesh()->FindPath(from, to, f);
  }
  // Whether the mesh covers this spot (within a few centimetres).
  bool Walkable(const Vec3& at) {
    dtQueryFilter f;
    dtPolyRef ref;
    Vec3 nearest;
    // The nearest polygon's box may overlap the spot while the polygon does not.
    return surface->mesh()->FindNearest(at, {0.05f, 1.0f, 0.05f}, f, ref, nearest) &&
           glm::length(Vec2(nearest.x - at.x, nearest.z - at.z)) < 0.01f;
  }

  std::unique_ptr<Engine> engine;
  // Both belong to objects in the engine and are gone once it is reset.
  NavGeometrySource* level = nullptr;
  NavMeshSurface* surface = nullptr;
  std::vector<std::string> problems;

 private:
  int sink_ = 0;
};

// Ignores height: a point straight above another is at distance 0.
inline float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace engine::testing
