// Which files the library reads: only those inside the assets folder, each
// once, a refused one reported once.

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/core/Marker.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMesh.h"

namespace engine::testing {
namespace {

// Runs the model library over real files and tells a cached model from a reread one by comparing
// shared pointers. Load returns a refusal's reason in a string, while a missing file used by
// objects shows up as a warning in the fixture's problems. The later tests follow a model beyond
// the library: how long it lives when the engine goes, what happens when its file changes, and how
// its nodes join objects already in the scene.
class ModelLibraryPaths : public ModelTest {};

TEST_F(ModelLibraryPaths, APathOutsideTheAssetsFolderIsRefusedWithItsReason) {
  // The file really exists, so a refusal cannot come from its absence.
  TwoMaterialSquare().Write(assets.parent_path() / "outside.glb");
  // The link's own path is within the folder and has no '..' part; only following it shows that
  // the target is outside.
  std::filesystem::create_symlink(assets.parent_path() / "outside.glb", assets / "models/link.glb");
  ModelLibrary* library = Install();
  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c : {Case{"../outside.glb", "'..' parts"}, Case{"/etc/passwd", "relative to the assets folder"},
                        Case{"models/link.glb", "outside the assets folder (through a link)"},
                        Case{"models/none.glb", "does not exist"}}) {
    std::string error;
    EXPECT_FALSE(library->Load(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
  // It lies beside the assets folder, so TearDown would not remove it.
  std::filesystem::remove(assets.parent_path() / "outside.glb");
}

TEST_F(ModelLibraryPaths, AModelIsReadOnceAndAMissingOneReportedOnce) {
  TwoMaterialSquare().Write(assets / "models/square.glb");
  ModelLibrary* library = Install();
  ModelPtr a = library->Get("models/square.glb");
  ASSERT_TRUE(a);
  EXPECT_EQ(library->Get("models/square.glb"), a);
  // Three objects ask for the same missing file, and one warning has to serve them all.
  for (int i = 0; i < 3; ++i) Show("models/gone.glb")->SetActive(true);
  EXPECT_EQ(ProblemsMentioning("models/gone.glb: does not exist; objects using it show nothing"), 1);
}

struct DestroyWatch : Component {
  // Points at a variable of the test and must be set before the object is destroyed, as OnDestroy
  // writes through it unchecked.
  bool* destroyed = nullptr;
  void OnDestroy() override { *destroyed = true; }
};

TEST_F(ModelLibraryPaths, AnEngineLeavingItsDataToTheExitKeepsTheModelsButStillDestroysItsObjects) {
  TwoMaterialSquare().Write(assets / "models/square.glb");
  for (const bool leave : {false, true}) {
    // Each round needs an engine of its own, since the round ends by destroying it.
    engine = std::make_unique<Engine>();
    // A weak pointer, so the test itself does not keep the model alive. The shared one from Get is
    // gone after this line, and the model lives on only if something else holds it.
    std::weak_ptr<const ModelData> model = Install()->Get("models/square.glb");
    ASSERT_FALSE(model.expired());
    bool destroyed = false;
    GameObject* shown = Show("models/square.glb");
    shown->AddComponent<DestroyWatch>()->destroyed = &destroyed;
    shown->SetActive(true);
    if (leave) engine->LeaveDataToExit();
    engine.reset();
    EXPECT_TRUE(destroyed) << "leave " << leave;
    // After a normal shutdown the model is freed; after LeaveDataToExit it outlives the engine.
    EXPECT_EQ(model.expired(), !leave) << "leave " << leave;
  }
}

TEST_F(ModelLibraryPaths, AnEditedModelIsReadAgainFromTheNextFrameOn) {
  const auto file = assets / "models/square.glb";
  TwoMaterialSquare().Write(file);
  ModelLibrary* library = Install();
  ModelPtr before = library->Get("models/square.glb");
  ASSERT_TRUE(before);
  engine->Step(1 / 60.0f);
  EXPECT_EQ(library->Get("models/square.glb"), before) << "an unchanged file is not read again";

  TwoBoneColumn().Write(file);
  // No Step has run since the file was rewritten, so the library still gives the old model.
  EXPECT_EQ(library->Get("models/square.glb"), before) << "looked at once a frame";
  engine->Step(1 / 60.0f);
  ModelPtr after = library->Get("models/square.glb");
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_GE(after->FindNode("Upper"), 0) << "the new file's nodes";
  EXPECT_EQ(before->FindNode("Upper"), -1) << "who holds the old model keeps it as it was";
}

TEST_F(ModelLibraryPaths, AnAuthoredChildWithANodesNameBecomesThatNode) {
  TwoBoneColumn().Write(assets / "models/column.glb");
  Install();
  GameObject* o = Show("models/column.glb");
  // Made before the object wakes, so that the renderer finds this child when it spawns the model's
  // nodes.
  GameObject* rig = engine->CreateObject("Rig", o->transform());
  rig->AddComponent<Marker>();
  o->SetActive(true);
  EXPECT_EQ(o->transform()->childCount(), 1) << "no second Rig";
  // The search by name and the path through the authored Rig must reach the same transform, which
  // shows that the model's nodes hang below that child.
  EXPECT_EQ(o->GetComponent<ModelRenderer>()->Node("Upper"), o->transform()->Find("Rig/Lower/Upper"));
  EXPECT_TRUE(o->transform()->Find("Rig/Body")->gameObject()->GetComponent<SkinnedMesh>());
}

}  // namespace
}  // namespace engine::testing
