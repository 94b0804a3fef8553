// The shipped gameplay scenes (build indices 3 to 8) as the game loads them.

#include <gtest/gtest.h>

#include "../GameTestFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/Marker.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"
#include "engine/motion/TimelinePlayer.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "game/GameAssets.h"
#include "game/GameScenes.h"
#include "game/antagonist/RodSceneController.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/GameplayControllerGameOver1.h"
#include "game/gameplay/GameplayControllerNeighborhood.h"
#include "game/gameplay/GameplayPauseController.h"
#include "game/ui/GameOverWindowController.h"

namespace velorin {
namespace {

// Loads the real scenes into one engine and looks at what stands in them after the first frames.
// Log lines are gathered alongside, so a scene that loads but complains can still fail a test. The
// engine made in SetUp lives for one test; a test that loops over locations reuses it, and so also
// goes through the change from one scene to the next.
class LocationScenes : public test::GameTestFixture {
 protected:
  // Lines from Warning upwards are kept as category and message; a test makes them count by ending
  // with a check that the list is empty.
  void OnLogLine(const test::LogLine& line) override {
    if (line.level >= engine::LogLevel::Warning) problems.push_back(line.category + ": " + line.message);
  }
  // The order counts: the systems join the new engine before a scene is loaded, and the scenes are
  // registered before Load asks for one by build index. If the UI install fails, gtest leaves
  // SetUp here and skips the test body.
  void SetUp() override {
    GameTestFixture::SetUp();
    engine = std::make_unique<engine::Engine>();
    // The game always runs with physics: the scenes hold colliders.
    engine->AddSystem(std::make_unique<engine::PhysicsWorld>(*engine));
    ASSERT_TRUE(engine::ui::UISystem::Install(*engine, VELORIN_TEST_ASSETS));  // the windows' sprites and fonts
    InstallGameAssets(*engine, VELORIN_TEST_ASSETS);
    RegisterGameScenes(*engine);
  }
  // Layers and tags are reset through static calls rather than through the engine, so what one
  // test's scenes set there would otherwise carry over to the next test.
  void TearDown() override {
    GameTestFixture::TearDown();
    engine::Layers::Reset();
    engine::Tags::Reset();
  }

  // Two steps bring the scene to the point where Start has run. Objects of the scene loaded before
  // are gone by then (the first test counts exactly one controller after each call), so look
  // pointers up again after each Load.
  void Load(int buildIndex) {
    engine->scenes().LoadScene(buildIndex);
    engine->Step(1 / 60.0f);
    engine->Step(1 / 60.0f);  // Start: the navigation surface builds
  }
  // The first object with exactly this name, switched on or not; null when there is none. The
  // engine keeps ownership.
  engine::GameObject* Find(const std::string& name) const {
    for (const auto& o : engine->objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }

  // Not cleared between loads, so a complaint from the first location still shows at the end of a
  // loop.
  std::vector<std::string> problems;
};

TEST_F(LocationScenes, EachLocationHasItsControllerVanStartPointsCutScenesAndAWalkableFloor) {
  for (int index = kNeighbourhoodScene; index <= kParkScene; ++index) {
    SCOPED_TRACE(GameSceneFiles()[index].path);
    Load(index);
    auto controllers = engine->FindObjectsOfType<GamePlayController>();
    ASSERT_EQ(controllers.size(), 1u) << "exactly one gameplay controller";
    GamePlayController* gc = controllers[0];
    EXPECT_EQ(GamePlayController::instance, gc);
    // The enum runs two behind the build index: the scene at index 3 must carry the value 1.
    EXPECT_EQ(int(gc->scene) + 2, index) << "the controller knows which location it is";
    EXPECT_EQ(gc->playlistName, "Game");
    ASSERT_TRUE(gc->van_gameplay);
    EXPECT_TRUE(gc->van_gameplay->activeInHierarchy());
    for (engine::TimelinePlayer* t : {gc->enterAnimation.get(), gc->leaveAnimation.get()}) {
      ASSERT_NE(t, nullptr);
      EXPECT_FALSE(t->gameObject()->activeSelf()) << "cut-scenes wait switched off";
      EXPECT_NE(t->gameObject(), gc->gameObject()) << "switching a cut-scene off must not stop the controller";
    }
    EXPECT_GT(gc->leaveAnimation.get()->duration(), gc->leaveSceneFadeTime)
        << "the departure shows the van leaving before the fade covers it";
    EXPECT_NE(Find("PlayerStart"), nullptr);
    EXPECT_NE(Find("RodStart_1"), nullptr);
    EXPECT_NE(RodSceneController::instance, nullptr) << "every location places Rod";
    ASSERT_NE(GameplayPauseController::instance, nullptr) << "every location has its pause window";
    ASSERT_TRUE(GameplayPauseController::instance->window && GameplayPauseController::instance->lifeAmountText);
    EXPECT_FALSE(GameplayPauseController::instance->window->activeSelf()) << "closed until the pause button";
    auto surfaces = engine->FindObjectsOfType<engine::NavMeshSurface>();
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_NE(surfaces[0]->mesh(), nullptr) << "the greybox gives Rod a navigation mesh";
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// A shot switches its object on while the look rig is off: an object with
// no camera of its own leaves the screen black for the whole cut-scene.
TEST_F(LocationScenes, EveryCutSceneShotIsFilmedByACamera) {
  // This range runs on to the game over scene, which the walk through the locations above leaves
  // out.
  for (int index = kNeighbourhoodScene; index <= kGameOverScene; ++index) {
    SCOPED_TRACE(GameSceneFiles()[index].path);
    Load(index);
    int shots = 0;
    // The argument true brings in players on switched-off objects as well; without it the waiting
    // cut-scenes would be missed and no shot counted.
    for (engine::TimelinePlayer* player : engine->FindObjectsOfType<engine::TimelinePlayer>(true))
      for (const engine::CameraTrack& track : player->timeline.cameraTracks)
        for (const engine::CameraShot& shot : track.shots) {
          ++shots;
          engine::GameObject* camera = shot.camera.get();
          // An ASSERT, because the next check follows the pointer. It leaves the whole test, so
          // the scenes after this one are then not looked at.
          ASSERT_NE(camera, nullptr) << player->gameObject()->name() << ": a shot names no object";
          EXPECT_NE(camera->GetComponent<engine::Camera>(), nullptr)
              << player->gameObject()->name() << ": shot on " << camera->name() << " has no camera";
        }
    EXPECT_GT(shots, 0) << "every location is entered or left through a cut-scene";
  }
}

TEST_F(LocationScenes, TheNeighbourhoodStartsInItsRoomWithTheWindowAsTheWayOut) {
  Load(kNeighbourhoodScene);
  // The cast gives null for a controller of another class and for no controller at all, so one
  // check covers both.
  EXPECT_NE(dynamic_cast<GameplayControllerNeighborhood*>(GamePlayController::instance), nullptr)
      << "the neighbourhood's own controller: a capture there reloads it";
  engine::GameObject* start = Find("PlayerStart");
  engine::GameObject* window = Find("StartRoomWindow");
  engine::GameObject* room = Find("StartRoom");
  ASSERT_TRUE(start && window && room);
  // Either arrangement will do: the start point is parented to the room, or it stands within half
  // a metre of the room's height.
  EXPECT_TRUE(start->transform()->IsChildOf(room->transform()) ||
              std::abs(start->transform()->position().y - room->transform()->position().y) < 0.5f)
      << "the player starts up in the room";
  EXPECT_TRUE(window->transform()->IsChildOf(room->transform()));
  EXPECT_NE(Find("StartRoomWall_S_Sill"), nullptr) << "the window is an opening in the room's front wall";
  EXPECT_NE(Find("StartRoomWall_S_Top"), nullptr);
}

TEST_F(LocationScenes, TheGameOverSceneHasItsCutSceneAndItsWindow) {
  Load(kGameOverScene);
  auto* gc = dynamic_cast<GameplayControllerGameOver1*>(GamePlayController::instance);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->scene, GameScene::GAMEOVER1);
  ASSERT_TRUE(gc->gameOverCutScene);
  EXPECT_GT(gc->gameOverCutScene.get()->duration(), 3.0f);
  EXPECT_FALSE(gc->gameOverCutScene.get()->gameObject()->activeSelf());
  ASSERT_NE(GameOverWindowController::instance, nullptr);
  ASSERT_TRUE(GameOverWindowController::instance->window);
  EXPECT_FALSE(GameOverWindowController::instance->window->activeSelf()) << "shown only after the cut-scene";
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Rod's way into the garage from the street is its side door, not round
// the back: the doorway must leave his capsule a cell of the mesh.
TEST_F(LocationScenes, TheGaragesSideDoorwayIsOnTheWayInFromTheStreet) {
  Load(kNeighbourhoodScene);
  engine::GameObject* front = Find("GarageFront");
  engine::GameObject* inside = Find("GarageInside");
  auto surfaces = engine->FindObjectsOfType<engine::NavMeshSurface>();
  // The size is tested before surfaces[0] is touched, so an empty list fails the check instead of
  // being read.
  ASSERT_TRUE(front && inside && surfaces.size() == 1u && surfaces[0]->mesh());
  dtQueryFilter f;
  // All sixteen flag bits: a polygon is let through if it has at least one flag set, so no kind of
  // ground is ruled out.
  f.setIncludeFlags(0xffff);
  const engine::NavPath path =
      surfaces[0]->mesh()->FindPath(front->transform()->position(), inside->transform()->position(), f);
  ASSERT_TRUE(path.found) << path.error;
  std::string corners;
  for (const engine::Vec3& c : path.corners) corners += engine::Str(" (", c.x, ", ", c.z, ")");
  // A route round the back would be longer than this limit. The corners are printed as x and z so
  // that a failure shows which way the path went.
  EXPECT_LT(path.Length(), 2.5f) << "the way in:" << corners;
}

// The van is in no zone: Rod's mesh must not reach its step or its load
// floor, or he would climb in after a player and catch him inside.
TEST_F(LocationScenes, RodsMeshStopsAtTheVan) {
  for (int index = kNeighbourhoodScene; index <= kParkScene; ++index) {
    SCOPED_TRACE(GameSceneFiles()[index].path);
    Load(index);
    engine::GameObject* van = Find("Van");
    auto surfaces = engine->FindObjectsOfType<engine::NavMeshSurface>();
    ASSERT_TRUE(van && surfaces.size() == 1u && surfaces[0]->mesh());
    for (int i = 0; i < 30; ++i) engine->Step(1 / 60.0f);  // cuts applied
    const engine::NavMesh& mesh = *surfaces[0]->mesh();
    dtQueryFilter f;
    f.setIncludeFlags(0xffff);
    const engine::Transform* t = van->transform();
    struct Spot {
      const char* what;
      engine::Vec3 local;
    };
    // The spots are in the van's own space and turned into world points below, so they hold
    // wherever a location parks it and whichever way it faces. Its rear is towards negative z.
    for (const Spot& s : {Spot{"the step", {0, 0.3f, -2.65f}}, Spot{"the load floor by the doors", {0, 0.6f, -2.2f}},
                          Spot{"the load floor", {0, 0.6f, -0.7f}}, Spot{"the seat", {0, 0.6f, 0.5f}}}) {
      SCOPED_TRACE(s.what);
      const engine::Vec3 at = t->TransformPoint(s.local);
      dtPolyRef ref = 0;
      engine::Vec3 nearest;
      // The search is wide but very shallow. Around the step, 0.3 up, a reach of 0.12 goes no
      // lower than 0.18, so the ground under the van cannot be taken for mesh on the step.
      const bool onMesh = mesh.FindNearest(at, {0.5f, 0.12f, 0.5f}, f, ref, nearest);
      EXPECT_FALSE(onMesh) << "mesh at (" << nearest.x << ", " << nearest.y << ", " << nearest.z << ")";
      // Asks from five metres behind the van, where its doors are. A path may be found and still
      // end on the ground beside the spot, so what counts is its end: less than 0.15 above the
      // van's origin, which is lower than the step.
      const engine::NavPath path = mesh.FindPath(t->TransformPoint({0, 0, -5}), at, f);
      if (path.found) {
        EXPECT_LT(path.end.y, t->position().y + 0.15f) << "a way in by the rear doors";
      }
    }
    // The counterpart to the checks above, which a mesh with a large hole around the van would
    // also pass: just behind the step there must still be ground to walk on.
    dtPolyRef ref = 0;
    engine::Vec3 nearest;
    EXPECT_TRUE(mesh.FindNearest(t->TransformPoint({0, 0, -3.4f}), {0.3f, 0.12f, 0.3f}, f, ref, nearest))
        << "the ground where the player gets out keeps its mesh";
  }
}

}  // namespace
}  // namespace velorin
