// The app's glue between modules: the audio listener on the active camera,
// and the navigation's debug lines handed to the renderer.

#include <gtest/gtest.h>

#include "app/DebugLineFeed.h"
#include "app/ListenerFollowsCamera.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavGeometrySource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"

namespace velorin::app {
namespace {

// Gives each test its own headless engine with console logging off. Tests add just the systems
// they need, so the engine starts without the audio, physics or render systems used below.
class PresentationSystems : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    engine::EngineOptions o;
    o.headless = true;
    engine = std::make_unique<engine::Engine>(o);
  }
  void TearDown() override {
    // The engine goes first, so that anything it logs while shutting down still falls in the quiet
    // period.
    engine.reset();
    engine::Log::SetConsole(true);
  }
  // Of the active cameras, the one with the highest depth is drawn last. The returned pointer is
  // only borrowed from the engine's object.
  engine::Camera* MakeCamera(const std::string& name, float depth) {
    auto* c = engine->CreateObject(name)->AddComponent<engine::Camera>();
    c->depth = depth;
    return c;
  }
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(PresentationSystems, TheListenerFollowsTheCameraDrawnLast) {
  auto* audio = engine->AddSystem(std::make_unique<engine::AudioManager>(*engine, engine::AudioOptions{}));
  engine->AddSystem(std::make_unique<ListenerFollowsCamera>(*engine));
  engine::Camera* look = MakeCamera("look", 0);
  engine::Camera* cutScene = MakeCamera("cut-scene", 1);
  engine::Camera* behind = MakeCamera("behind", -1);
  // The listener is moved during a step, so each change below needs one before it is checked.
  // Depths 0, 1 and -1 make "cut-scene" the first choice, although it was neither the first nor
  // the last created.
  engine->Step(1.0f / 60.0f);
  EXPECT_EQ(audio->listener(), cutScene->transform());
  // Cameras drop out in two ways, by an inactive object here and by a disabled component below.
  // The choice then falls to depth 0 and after that to -1.
  cutScene->gameObject()->SetActive(false);
  engine->Step(1.0f / 60.0f);
  EXPECT_EQ(audio->listener(), look->transform());
  look->SetEnabled(false);
  engine->Step(1.0f / 60.0f);
  EXPECT_EQ(audio->listener(), behind->transform());
  behind->SetEnabled(false);  // no camera at all: it stays where it was
  engine->Step(1.0f / 60.0f);
  EXPECT_EQ(audio->listener(), behind->transform());
}

// Adds a render system drawing to a small offscreen display, so that lastFrame() can report how
// many lines were drawn.
class DebugLineFeedTest : public PresentationSystems {
 protected:
  void SetUp() override {
    // The base must run first, because it creates the engine used on the next line.
    PresentationSystems::SetUp();
    render = engine->AddSystem(std::make_unique<engine::RenderSystem>(*engine));
    std::string error;
    auto display = engine::OffscreenDisplay::Create(64, 36, &error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
    // display.
    ASSERT_TRUE(display) << error;
    ASSERT_TRUE(render->AttachDisplay(std::move(display)));
  }
  // Borrowed: the engine took ownership when the system was added.
  engine::RenderSystem* render = nullptr;
};

TEST_F(DebugLineFeedTest, PhysicsOutlinesShowWithTheirFlagOrTheDebugView) {
  auto* physics = engine->AddSystem(std::make_unique<engine::PhysicsWorld>(*engine));
  engine->AddSystem(std::make_unique<DebugLineFeed>(*engine));
  MakeCamera("camera", 0)->transform()->SetPosition({0, 2, -10});
  engine->CreateObject("crate")->AddComponent<engine::BoxCollider>();
  engine->Step(1.0f / 60.0f);
  // The baseline: with both flags off, the crate's collider adds no lines.
  EXPECT_EQ(render->lastFrame().lines, 0);
  physics->debugDraw = true;  // --physics-debug
  engine->Step(1.0f / 60.0f);
  EXPECT_GE(render->lastFrame().lines, 12);  // a box's edges
  physics->debugDraw = false;
  render->debugLines().enabled = true;  // F4 turns them on for as long as it is on
  // The debug view gets two frames to take effect, and two more to wear off, while the physics
  // flag above is checked after one.
  engine->Step(1.0f / 60.0f);
  engine->Step(1.0f / 60.0f);
  EXPECT_GE(render->lastFrame().lines, 12);
  render->debugLines().enabled = false;
  engine->Step(1.0f / 60.0f);
  engine->Step(1.0f / 60.0f);
  EXPECT_EQ(render->lastFrame().lines, 0);
  // The flag was false before the debug view came on, and it must be false again once the view is
  // off.
  EXPECT_FALSE(physics->debugDraw);
}

TEST_F(DebugLineFeedTest, NavigationLinesShowWhenTheirSurfaceShowsThem) {
  engine->AddSystem(std::make_unique<DebugLineFeed>(*engine));
  MakeCamera("camera", 0)->transform()->SetPosition({0, 10, -10});
  auto* level = engine->CreateObject("level")->AddComponent<engine::NavGeometrySource>();
  level->boxes.push_back({{0, -0.1f, 0}, {10, 0.2f, 10}});
  auto* surface = engine->CreateObject("navmesh")->AddComponent<engine::NavMeshSurface>();
  engine->Step(1.0f / 60.0f);
  EXPECT_EQ(render->lastFrame().lines, 0);
  surface->showDebug = true;
  engine->Step(1.0f / 60.0f);
  EXPECT_GT(render->lastFrame().lines, 10);
  // The surface's own flag goes off first, so the lines counted next can only come from the debug
  // view.
  surface->showDebug = false;
  render->debugLines().enabled = true;  // the debug view shows every surface
  engine->Step(1.0f / 60.0f);
  EXPECT_GT(render->lastFrame().lines, 10);
}

}  // namespace
}  // namespace velorin::app
