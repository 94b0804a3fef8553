/*
 * Writes small JSON files to a scratch folder and checks what the engine makes of them: objects, a
 * project's layers and tags, or exact fault messages. SetUp lays down a project file and a stone
 * template, and a test adds files of its own. Template and scene tests call Install, which adds
 * the asset system over that folder, before they instantiate or load. The checker tests need no
 * such system: they run AssetChecker over the folder and read its report.
 */
#include "engine/scene/SceneAssets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetChecker.h"
#include "engine/scene/ProjectSettings.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A scratch assets folder per test.
class AssetsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Named after the running test, so that tests do not see each other's files.
    dir = fs::path(::testing::TempDir()) /
          ("velorin_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write("project.json", R"({"kind": "project", "version": 1, "layers": {"Interactable": 8}, "tags": ["Rod"]})");
    // Uses the tag the project file defines, and a position that shows when an instance keeps the
    // template's own pose.
    Write("templates/Stone.json", R"({"kind": "template", "version": 1, "root": {"name": "Stone", "tag": "Rod",
        "position": [0, 0, 9], "components": [{"type": "Marker", "fields": {"label": "stone"}}]}})");
  }
  void TearDown() override {
    fs::remove_all(dir);
    SceneTest::TearDown();
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((dir / relative).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the next call reads it.
    std::ofstream(dir / relative) << text;
  }
  // Must come before anything is instantiated or loaded. The test component types have to be
  // registered as well, or names such as "Marker" in the files would mean nothing.
  SceneAssets* Install() {
    auto* assets = engine->AddSystem(std::make_unique<SceneAssets>(dir.string()));
    RegisterTestTypes(assets->types());
    return assets;
  }

  fs::path dir;
};

using Templates = AssetsTest;

// The first stone gets a pose and a parent, the second neither, so the two calls show what is
// overridden and what comes from the file.
TEST_F(Templates, InstantiateMakesACopyAtTheGivenPoseUnderTheParent) {
  Install();
  GameObject* hand = engine->CreateObject("Hand");
  GameObject* a = Instantiate("templates/Stone.json", hand->transform(), {1, 2, 3}, math::Euler(0, 90, 0));
  GameObject* b = Instantiate("templates/Stone.json");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), hand->transform());
  // Compared with a small margin, as the world position is computed through the parent.
  EXPECT_LT(glm::length(a->transform()->position() - Vec3(1, 2, 3)), 1e-5f);
  EXPECT_EQ(b->transform()->position(), Vec3(0, 0, 9)) << "the template's own pose without one given";
  EXPECT_EQ(b->GetComponent<Marker>()->label, "stone");
  EXPECT_TRUE(b->GetComponent<Marker>()->awoken());
  EXPECT_TRUE(errors.empty());
}

// Three ways to fail: no file, a tag that is not defined, and a path that leads out of the folder.
// Every one gives null and two errors, the reason and then that the template cannot be used, so
// the reasons stand at 0, 2 and 4.
TEST_F(Templates, AMissingOrDamagedTemplateGivesNothingAndSaysWhy) {
  Install();
  Write("templates/Broken.json", R"({"kind": "template", "version": 1, "root": {"name": "B", "tag": "Nope"}})");
  EXPECT_EQ(Instantiate("templates/Missing.json"), nullptr);
  EXPECT_EQ(Instantiate("templates/Broken.json"), nullptr);
  EXPECT_EQ(Instantiate("../project.json"), nullptr);
  const std::string base = (dir / "templates").string();
  ASSERT_EQ(errors.size(), 6u) << "each fault, then that the template cannot be used";
  EXPECT_EQ(errors[0], "Scene: " + base + "/Missing.json: (file): the file does not exist");
  EXPECT_EQ(errors[2],
            "Scene: " + base + "/Broken.json: B: the tag \"Nope\" is not defined (the project file lists the tags)");
  EXPECT_EQ(errors[4],
            "Scene: refused the template \"../project.json\": the path may not have empty, '.' or '..' parts");
  errors.clear();
  EXPECT_EQ(Instantiate("templates/Broken.json"), nullptr);
  EXPECT_EQ(errors.size(), 1u) << "a template's faults are told once, then only that it cannot be used";
  // A refused template must leave no half-built object behind.
  EXPECT_TRUE(engine->objects().empty());
}

// Two components name a template each, and only Ball.json does not exist. The single error proves
// that the path to the existing one is accepted, and that one bad field is enough to refuse the
// scene.
TEST_F(Templates, ATemplateFieldMustNameAFileThatExists) {
  auto* assets = Install();
  Write("scenes/S.json", R"({"kind": "scene", "version": 1, "objects": [{"name": "Gun",
      "components": [{"type": "Probe", "fields": {"prefab": "templates/Stone.json"}},
                     {"type": "Probe", "fields": {"prefab": "templates/Ball.json"}}]}]})");
  EXPECT_FALSE(assets->LoadScene("scenes/S.json"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "Scene: " + (dir / "scenes/S.json").string() +
                ": Gun: Probe.prefab: the template \"templates/Ball.json\" does not exist in the assets folder");
}

using SceneFiles = AssetsTest;

TEST_F(SceneFiles, ABuildIndexLoadsItsFileAndARefusedFileLeavesTheSceneEmpty) {
  Install();
  Write("scenes/Good.json", R"({"kind": "scene", "version": 1, "objects": [{"name": "Barrio", "children": [
      {"name": "Floor"}]}]})");
  Write("scenes/Bad.json", R"({"kind": "scene", "version": 1, "objects": [{"name": "Caseta", "layer": "X"}]})");
  engine->scenes().Register(3, "Barrio", SceneFileBuilder("scenes/Good.json"));
  engine->scenes().Register(4, "Caseta", SceneFileBuilder("scenes/Bad.json"));
  engine->scenes().LoadScene(3);
  // The load takes effect in the engine's step, so the objects are looked up after it.
  engine->Step(1 / 60.0f);
  EXPECT_NE(GameObject::Find("Floor"), nullptr);
  // Floor is a child of Barrio, which leaves one root.
  EXPECT_EQ(engine->scenes().GetActiveScene().GetRootGameObjects().size(), 1u);

  engine->scenes().LoadScene(4);
  engine->Step(1 / 60.0f);
  // The failed scene still becomes the active one: the old objects are gone and nothing takes
  // their place.
  EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, 4);
  EXPECT_TRUE(engine->objects().empty());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Scene: " + (dir / "scenes/Bad.json").string() +
                           ": Caseta: \"layer\" must be the name of a layer, got \"X\"");
  EXPECT_EQ(errors[1], "SceneManager: scene 4 'Caseta' failed to build");
}

// Walks one file through a repeated visit, an edit and a damaged edit. Wherever the answer comes
// from, it must match what the file holds now.
TEST_F(SceneFiles, AFileVisitedAgainIsParsedOnceUntilItChanges) {
  auto* assets = Install();
  const std::string one = R"({"kind": "scene", "version": 1, "objects": [{"name": "Menu", "children": [
      {"name": "Play", "components": [{"type": "Marker", "fields": {"label": "first"}}]}]}]})";
  Write("scenes/Menu.json", one);
  engine->scenes().Register(0, "Menu", SceneFileBuilder("scenes/Menu.json"));
  // Loads the scene afresh and returns the label found on Play, or "(none)" if the object or its
  // marker is missing.
  auto visit = [&] {
    engine->scenes().LoadScene(0);
    engine->Step(1 / 60.0f);
    GameObject* play = GameObject::Find("Play");
    return play && play->GetComponent<Marker>() ? play->GetComponent<Marker>()->label : std::string("(none)");
  };
  EXPECT_EQ(visit(), "first");
  // What the last visit changed stays with its objects, not with the file.
  GameObject::Find("Play")->GetComponent<Marker>()->label = "changed in play";
  EXPECT_EQ(visit(), "first");
  EXPECT_EQ(engine->scenes().GetActiveScene().GetRootGameObjects().size(), 1u);

  // The same length, so only the modification time tells the edit apart.
  std::string edited = one;
  // "first" and "again" both have five letters, so the file's size does not change.
  edited.replace(edited.find("first"), 5, "again");
  Write("scenes/Menu.json", edited);
  // Moved ahead by two seconds, because both writes may fall within one tick of the file system's
  // clock.
  fs::last_write_time(dir / "scenes/Menu.json",
                      fs::last_write_time(dir / "scenes/Menu.json") + std::chrono::seconds(2));
  EXPECT_EQ(visit(), "again");

  Write("scenes/Menu.json", R"({"kind": "scene", )");
  EXPECT_EQ(visit(), "(none)") << "a damaged edit is refused, not answered from the old parse";
  // One error for the broken text and one from the scene manager, whose build failed. The direct
  // load below goes past the manager and adds just one.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Menu.json: (file): not valid JSON"), std::string::npos) << errors[0];
  EXPECT_FALSE(assets->LoadScene("scenes/Menu.json"));
  EXPECT_EQ(errors.size(), 3u) << "a refused file is read and reported again on each load";
  EXPECT_TRUE(errors.size() == 3u && errors[2].find("not valid JSON") != std::string::npos);
}

TEST_F(SceneFiles, TheProjectFileNamesLayersAndTagsOrSaysWhatIsWrong) {
  // Layers and tags are shared by the whole process, so names from an earlier test could hide that
  // the file was not read.
  Layers::Reset();
  Tags::Reset();
  auto* assets = Install();
  ASSERT_TRUE(assets->LoadProjectSettings());
  EXPECT_EQ(Layers::NameToLayer("Interactable"), 8);
  EXPECT_TRUE(Tags::IsDefined("Rod"));

  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"({"kind": "project", "version": 1, "layers": {"Ui2": 5}})",
       "p.json: layers: \"Ui2\": layer 5 is the engine's \"UI\""},
      {R"({"kind": "project", "version": 1, "layers": {"A": 8, "B": 8}})",
       "p.json: layers: \"B\" and \"A\" both want layer 8"},
      {R"({"kind": "project", "version": 1, "layers": {"A": 32}})",
       "p.json: layers: \"A\" must be a layer number from 0 to 31, got 32"},
      {R"({"kind": "project", "version": 1, "tags": ["Rod", "Rod"]})", "p.json: tags: the tag \"Rod\" is listed twice"},
      {R"({"kind": "project", "version": 1, "tags": [""]})",
       "p.json: tags: a tag must be a non-empty string, got \"\""},
      {R"({"kind": "project", "version": 1, "colours": []})",
       "p.json: (file): unknown key \"colours\" (known: kind, version, layers, tags)"},
      {R"({"kind": "scene", "version": 1})", "p.json: (file): \"kind\" must be \"project\""},
  };
  // Every text has one thing wrong and must yield exactly one fault. Parse works on the text
  // alone; the name given to the fault list is what the messages begin with.
  for (auto& [text, expected] : bad) {
    FaultList faults("p.json");
    EXPECT_FALSE(ProjectSettings::Parse(text, faults)) << text;
    ASSERT_EQ(faults.size(), 1u) << text;
    EXPECT_EQ(faults.faults()[0].ToString(), expected);
  }
}

using Checker = AssetsTest;

// Mixes a good scene with a wrong field value, a scene placed among the templates, a cut-off file
// and a required scene that does not exist. The checker must go on past each of them and report
// them together.
TEST_F(Checker, ReportsEveryFaultOfEveryFileAndWhatTheGameNeedsButLacks) {
  Write("scenes/A.json", R"({"kind": "scene", "version": 1, "objects": [{"name": "A", "tag": "Rod",
      "components": [{"type": "Probe", "fields": {"caption": "title_a"}}]}]})");
  Write("scenes/B.json", R"({"kind": "scene", "version": 1, "objects": [{"name": "B", "layer": "Interactable",
      "components": [{"type": "Probe", "fields": {"caption": "title_a", "count": "x"}}]}]})");
  Write("templates/sub/Bad.json", R"({"kind": "scene", "version": 1, "objects": []})");
  Write("templates/Syntax.json", R"({"kind": )");
  Layers::Reset();
  Tags::Reset();
  TypeRegistry registry;
  RegisterTestTypes(registry);
  AssetChecker checker(registry, dir.string());
  checker.Require("scenes/A.json", DocumentKind::Scene);
  checker.Require("scenes/Missing.json", DocumentKind::Scene);
  // Would stay at -1 if the added check were not run.
  int ranWith = -1;
  // Gets the report as it stands after the files were read, and may add faults of its own.
  checker.AddCheck("terms", [&](const std::string& folder, const AssetCheckReport& sofar, std::vector<Fault>& out) {
    EXPECT_EQ(folder, dir.string());
    ranWith = int(sofar.termKeys.size());
    out.push_back({folder + "/terms.json", kFilePath, "the terms table is missing"});
  });
  AssetCheckReport report = checker.Run();

  const std::string d = dir.string();
  std::vector<std::string> lines;
  for (auto& f : report.faults) lines.push_back(f.ToString());
  // The order is part of the test: faults in the files by path, then required files that are
  // missing, then the added checks. B's bad count is named with the object, the component and the
  // field.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                d + "/scenes/B.json: B: Probe.count: expected a whole number, got \"x\"",
                d + "/templates/Syntax.json: (file): not valid JSON: parse error at line 1, column 10: "
                    "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal",
                d + "/templates/sub/Bad.json: (file): this is a \"scene\" file, but a template was expected here",
                d + "/scenes/Missing.json: (file): the game loads this scene, but it is missing",
                d + "/terms.json: (file): the terms table is missing",
            }));
  // The data files are A, B, Stone, Syntax and sub/Bad. The missing scene is not counted, while
  // files with faults are.
  EXPECT_EQ(report.filesChecked, 6) << "the project file and five data files";
  EXPECT_EQ(ranWith, 1);
  // B uses the same key but has a fault, so it is left out of the list.
  EXPECT_EQ(report.termKeys["title_a"], (std::vector<std::string>{"scenes/A.json"}))
      << "only files that passed count their keys";
}

// Without the folder there is nothing to look through, so the one fault must not be followed by
// others, such as a missing project file.
TEST_F(Checker, AMissingAssetsFolderIsOneFault) {
  TypeRegistry registry;
  AssetCheckReport report = AssetChecker(registry, (dir / "nowhere").string()).Run();
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_EQ(report.faults[0].ToString(), (dir / "nowhere").string() + ": (file): the assets folder does not exist");
}

}  // namespace
}  // namespace engine::testing
