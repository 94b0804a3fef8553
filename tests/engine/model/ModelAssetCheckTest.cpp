// The model part of --check-assets on a damaged copy of a model folder: each
// fault named as FILE: OBJECT PATH: what is wrong.

#include "engine/model/ModelAssetCheck.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ModelFixture.h"

namespace engine::testing {
namespace {

// Fills the temporary assets folder with one good model, five damaged ones and a template, runs
// CheckModelAssets over it and compares the faults as text. The faults are matched by position, so
// model files must come first, in order of name, and then the template's objects from the root
// down. The check gets only the folder's path; no model library is installed for it.
class ModelAssetCheck : public ModelTest {};

TEST_F(ModelAssetCheck, NamesEachFaultOfTheFilesAndOfWhatTheTemplatesAskOfThem) {
  TwoBoneColumn().Write(assets / "models/column.glb");
  const std::vector<std::uint8_t> good = TwoBoneColumn().Build();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the check reads it.
  std::ofstream(assets / "models/cut.glb", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), 100);
  GlbBuilder bones = TwoBoneColumn();
  std::vector<int> joints;
  // 70 joints against a limit of 64.
  for (int i = 0; i < 70; ++i) joints.push_back(bones.Node({{"name", std::string("B").append(std::to_string(i))}}));
  bones.doc["skins"][0]["joints"] = joints;
  bones.doc["skins"][0].erase("inverseBindMatrices");
  bones.Write(assets / "models/bones.glb");
  GlbBuilder texture = TwoMaterialSquare();
  // Four bytes that are no PNG fail as soon as the model is read, so this fault is named as image
  // 0.
  UsePicture(texture, {{"name", "wood"}, {"mimeType", "image/png"}, {"bufferView", texture.View({9, 9, 9, 9})}});
  texture.Write(assets / "models/texture.glb");
  GlbBuilder picture = TwoMaterialSquare();
  // This picture passes when the model is read and fails only when its pixels are decoded. To
  // report it the check has to decode each picture, and the message begins differently.
  UsePicture(picture,
             {{"name", "paint"}, {"mimeType", "image/png"}, {"bufferView", picture.View(PngWithDamagedPixels())}});
  picture.Write(assets / "models/picture.glb");
  GlbBuilder levels = SquareWithLevel();
  // Removes the coarse mesh's first primitive, the blue one, so level 1 has no counterpart for a
  // material of the full mesh.
  levels.doc["meshes"][1]["primitives"].erase(0);
  levels.Write(assets / "models/levels.glb");
  // The fixture creates only the models folder.
  std::filesystem::create_directories(assets / "templates");
  // The "wave" state is good and must stay silent; "dance" is the second state, hence states[1] in
  // the message. Each child carries one fault of its own: a missing file, a path that leaves the
  // folder, and a node that the model does not have.
  std::ofstream(assets / "templates/Rod.json") << R"({"kind": "template", "version": 1, "root": {"name": "Rod",
    "components": [
      {"type": "ModelRenderer", "fields": {"model": "models/column.glb"}},
      {"type": "Animator", "fields": {"controller": {"states": [
        {"name": "wave", "clip": {"name": "wave", "model": "models/column.glb"}},
        {"name": "dance", "clip": {"name": "dance", "model": "models/column.glb"}}]}}}],
    "children": [
      {"name": "Hat", "components": [{"type": "ModelRenderer", "fields": {"model": "models/hat.glb"}}]},
      {"name": "Stolen", "components": [{"type": "ModelRenderer", "fields": {"model": "../outside.glb"}}]},
      {"name": "Floor", "components": [{"type": "MeshCollider", "fields": {"model": "models/column.glb", "node": "Roof"}}]}]}})";

  std::vector<Fault> faults;
  CheckModelAssets(assets.string(), faults);
  std::vector<std::string> lines;
  for (const Fault& f : faults) lines.push_back(f.ToString());
  const std::string m = assets.string() + "/models/", t = assets.string() + "/templates/Rod.json: ";
  // Some entries stop before the end of the message, where the picture decoder's own words may
  // follow.
  const std::vector<std::string> want = {
      m + "bones.glb: (file): skin 'Skeleton' has 70 bones; at most 64 can be drawn",
      m + "cut.glb: (file): is not a readable glTF binary file",
      m + "levels.glb: (file): node 'Square': level 1 lacks material 'Blue'; it is drawn at full detail",
      m + "picture.glb: (file): picture '",
      m + "texture.glb: (file): image 0 ('wood'): ",
      t + "Rod: Animator.controller.states[1].clip: " + m + "column.glb has no animation 'dance'",
      t + "Rod/Hat: ModelRenderer.model: models/hat.glb does not exist",
      t + "Rod/Stolen: ModelRenderer.model: '../outside.glb' is refused: the path may not have empty, '.' or '..' "
          "parts",
      t + "Rod/Floor: MeshCollider.node: " + m + "column.glb has no node 'Roof'",
  };
  // Stops on a different count, because the loop reads lines by the indices of want.
  ASSERT_EQ(lines.size(), want.size()) << ::testing::PrintToString(lines);
  // rfind from position 0 can match only at the start, so this asks whether the line begins with
  // the wanted text.
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i].rfind(want[i], 0), 0u) << lines[i];
}

}  // namespace
}  // namespace engine::testing
