/*
 * Runs the game's real scenes, templates and project settings through the engine and expects them
 * to load without complaint. The fixture installs the game's systems as a normal start does and
 * collects each log line of warning level or above, so a test can load things and then ask whether
 * anything was reported. One test also writes each scene back and loads the result, comparing both
 * the object trees and the saved text. Another runs the asset checker over the same folder.
 */
#include "game/GameAssets.h"

#include <gtest/gtest.h>

#include "GameTestFixture.h"

#include <filesystem>

#include "engine/audio/AudioManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneWriter.h"
#include "engine/ui/UISystem.h"
#include "game/GameScenes.h"
#include "game/GameSystems.h"
#include "game/GameTemplates.h"

namespace velorin {
namespace {

using engine::GameObject;

class ShippedAssets : public test::GameTestFixture {
 protected:
  // Lower levels are dropped, so an empty list means that nothing worse than information was
  // logged.
  void OnLogLine(const test::LogLine& line) override {
    if (line.level >= engine::LogLevel::Warning) problems.push_back(line.category + ": " + line.message);
  }
  void SetUp() override {
    // The base starts recording the log first, so warnings given while the systems are installed
    // count as problems too.
    GameTestFixture::SetUp();
    engine = std::make_unique<engine::Engine>();
    // As the game starts (physics for the colliders, the interface for sprites
    // and videos), with a silent audio manager for the configuration scene.
    GameSystems systems = InstallGameSystems(*engine, VELORIN_TEST_ASSETS, test::SilentAudio());
    // Stops here when the interface is missing, as the tests need the systems in place.
    ASSERT_TRUE(systems.ui);
    assets = systems.assets;
  }
  void TearDown() override {
    // The engine goes first, in the base. Layers and tags are static tables that outlive it, so
    // they are reset or the next test would start with this one's.
    GameTestFixture::TearDown();
    engine::Layers::Reset();
    engine::Tags::Reset();
  }

  // Belongs to the engine's systems, so it must not be used after the engine is gone.
  engine::SceneAssets* assets = nullptr;
  std::vector<std::string> problems;
};

// Names, tags, layers, flags and poses of a hierarchy, one line per object.
std::string Outline(const std::vector<GameObject*>& roots) {
  std::string out;
  // Walks depth first with its own stack. Roots and children are pushed in reverse so that they
  // come off in their real order, parents before children, and two equal trees give equal text.
  std::vector<std::pair<GameObject*, std::string>> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, ""});
  while (!stack.empty()) {
    // Copies the entry, because the pop on the next line destroys the original.
    auto [o, indent] = stack.back();
    stack.pop_back();
    auto* t = o->transform();
    out += engine::Str(indent, o->name(), " tag=", o->tag(), " layer=", o->layer(), " active=", o->activeSelf(),
                       " pos=", t->localPosition().x, ",", t->localPosition().y, ",", t->localPosition().z,
                       " scale=", t->localScale().x, ",", t->localScale().y, ",", t->localScale().z,
                       " components=", o->components().size(), "\n");
    const auto& kids = t->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({(*it)->gameObject(), indent + "  "});
  }
  return out;
}

TEST_F(ShippedAssets, TheGameRegistryHasNoProblems) {
  // The message after the check is built only when the check fails, so front() is never called on
  // an empty list. The other checks here rely on the same thing.
  EXPECT_TRUE(assets->types().Problems().empty()) << assets->types().Problems().front();
  EXPECT_TRUE(problems.empty()) << problems.front() << " (the project file applies cleanly)";
}

TEST_F(ShippedAssets, EveryBuildIndexLoadsItsSceneFileWithoutAFault) {
  RegisterGameScenes(*engine);
  EXPECT_EQ(engine->scenes().sceneCountInBuildSettings(), 9);
  for (const GameSceneFile& f : GameSceneFiles()) {
    // One step follows each load, so the scene's objects also get an update in which they could
    // complain.
    engine->scenes().LoadScene(f.buildIndex);
    engine->Step(1 / 60.0f);
    auto roots = engine->scenes().GetActiveScene().GetRootGameObjects();
    // Has to stop the test when it fails, since the next line reads the first root.
    ASSERT_EQ(roots.size(), 1u) << f.path;
    EXPECT_EQ(roots[0]->name(), f.name) << "each scene's root carries the scene's name";
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Places each template away from the origin and turned by 45 degrees. A null result stops the test
// with the path, while warnings from all of them are gathered and checked at the end.
TEST_F(ShippedAssets, EveryGameTemplateInstantiates) {
  for (const char* path : kGameTemplates) {
    GameObject* made = engine::Instantiate(path, nullptr, {0, 1, 0}, engine::math::Euler(0, 45, 0));
    ASSERT_NE(made, nullptr) << path;
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Goes file, objects, text, objects, text. The outline compares the trees without looking inside
// components, and the second saved text must equal the first, which covers the values the writer
// puts out.
TEST_F(ShippedAssets, EverySceneSavedBackLoadsToTheSameObjects) {
  engine::SceneLoader loader(assets->types(), assets->assetsDir());
  engine::SceneWriter writer(assets->types());
  for (const GameSceneFile& f : GameSceneFiles()) {
    std::string text, error;
    ASSERT_TRUE(engine::ReadTextFile(assets->PathOf(f.path), text, error)) << f.path << ": " << error;
    engine::LoadResult first = loader.LoadScene(*engine, f.path, text);
    ASSERT_TRUE(first.ok) << first.faults.front().ToString();
    // The ids from the load are handed to the writer, and the second save does the same with its
    // own. Otherwise the two texts could differ in ids alone.
    engine::WriteResult saved = writer.WriteScene(first.roots, f.path, &first.ids);
    EXPECT_TRUE(saved.warnings.empty()) << saved.warnings.front().ToString();
    engine::LoadResult second = loader.LoadScene(*engine, f.path, saved.text);
    ASSERT_TRUE(second.ok) << second.faults.front().ToString();
    EXPECT_EQ(Outline(second.roots), Outline(first.roots)) << f.path;
    EXPECT_EQ(writer.WriteScene(second.roots, f.path, &second.ids).text, saved.text) << f.path;
  }
}

TEST_F(ShippedAssets, TheAssetCheckFindsNothingWrong) {
  engine::AssetChecker checker(assets->types(), assets->assetsDir());
  AddGameAssetChecks(checker);
  engine::AssetCheckReport report = checker.Run();
  EXPECT_TRUE(report.faults.empty()) << report.faults.front().ToString();
  // A checker that opened nothing would also report no faults, so the count must reach at least
  // the nine scenes, the templates and one file more.
  EXPECT_GE(report.filesChecked, 1 + 9 + int(kGameTemplates.size()));
}

}  // namespace
}  // namespace velorin
