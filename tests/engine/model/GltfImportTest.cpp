// Reading model files: what a good file becomes, and how damaged, truncated
// and hostile ones are refused with a message and never crash.

#include "engine/model/GltfImport.h"

#include <gtest/gtest.h>

#include <functional>

#include "GlbFixture.h"
#include "engine/render/SkinnedMesh.h"

namespace engine::testing {
namespace {

// Each test builds a small GLB in memory, hands the bytes to ReadModel and checks either the model
// it returns or the text it leaves in error. The parameterised cases damage a new copy of the
// two-bone column through the builder's JSON document before Build, so one edit at a time meets
// its own message. A file that is refused gives a null model, while a picture that cannot be used
// leaves a working model with an entry in its problems. The last test sweeps byte damage over a
// whole file.
TEST(GltfImport, TheTwoBoneColumnBecomesNodesASkinAndAClipInOurAxes) {
  std::string error;
  ModelPtr m = ReadModel("column.glb", TwoBoneColumn().Build(), error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->nodes.size(), 4u);
  EXPECT_EQ(m->nodes[2].path, "Rig/Lower/Upper");
  EXPECT_EQ(m->FindNode("Upper"), 2);
  EXPECT_EQ(m->FindNode("Rig/Body"), 3);
  ASSERT_EQ(m->skins.size(), 1u);
  // Joints are indices into the model's nodes, and the mesh's boneIndices are in turn indices into
  // this list: a vertex with bone 1 follows joints[1], which is node 2, "Upper".
  EXPECT_EQ(m->skins[0].joints, (std::vector<int>{1, 2}));
  // The file's +X is our -X: the first vertex, at x = -0.5 there, is at +0.5 here.
  const Mesh& mesh = *m->meshes[0].primitives[0].mesh;
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 0.5f);
  // Must hold before the loop, which reads boneIndices once for each vertex.
  ASSERT_TRUE(mesh.skinned());
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
    EXPECT_EQ(mesh.boneIndices[v][0], mesh.vertices[v].position.y > 1 ? 1 : 0) << "the top follows the upper bone";
  // The upper bone's box (its two vertices, in its bind space) lies a metre above it.
  EXPECT_NEAR(m->skins[0].jointBounds[1].center.y, 1.0f, 1e-5f);
  const AnimationClip* wave = m->FindClip("wave");
  ASSERT_TRUE(wave);
  EXPECT_FLOAT_EQ(wave->Length(), 2.0f);
  // An assertion, not an expectation, because tracks 1 and 2 are read next.
  ASSERT_EQ(wave->tracks->size(), 3u);
  EXPECT_EQ((*wave->tracks)[1].path, "Rig/Lower/Upper");
  EXPECT_TRUE((*wave->tracks)[2].step);
}

TEST(GltfImport, ASquareOfTwoMaterialsKeepsBothAsDisplayColours) {
  std::string error;
  ModelPtr m = ReadModel("square.glb", TwoMaterialSquare().Build(), error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->meshes[0].primitives.size(), 2u);
  EXPECT_EQ(m->materials[std::size_t(m->meshes[0].primitives[1].material)].name, "Blue");
  EXPECT_FLOAT_EQ(m->materials[1].color.b, 1.0f);
  // Shaded flat: one normal per face, facing the file's +Z.
  EXPECT_NEAR(m->meshes[0].primitives[0].mesh->vertices[0].normal.z, 1.0f, 1e-5f);
}

// One way to damage the column. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct Hostile {
  const char* name;
  // Edits the builder in place and runs before Build, so the damage is in the bytes that ReadModel
  // sees.
  std::function<void(GlbBuilder&)> damage;
  // Looked for anywhere in the error, so the text around it may change without breaking the case.
  const char* message;
};

class GltfImportRefuses : public ::testing::TestWithParam<Hostile> {};

TEST_P(GltfImportRefuses, TheDamagedFileWithItsReason) {
  // A new builder for each case keeps one case's damage out of the next.
  GlbBuilder b = TwoBoneColumn();
  GetParam().damage(b);
  std::string error;
  EXPECT_FALSE(ReadModel("bad.glb", b.Build(), error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GltfImportRefuses,
    ::testing::Values(
        Hostile{"IndexOutOfRange",
                [](GlbBuilder& b) {
                  // The column has 4 vertices, so indices 0 to 3 are good. The 9 stands at
                  // position 2 of the list, and the message has to give both numbers.
                  b.doc["meshes"][0]["primitives"][0]["indices"] = b.Shorts({0, 1, 9}, "SCALAR");
                },
                "index 9 at 2 is out of range (4 vertices)"},
        Hostile{"AccessorOutOfRange", [](GlbBuilder& b) { b.doc["meshes"][0]["primitives"][0]["indices"] = 77; },
                "accessor"},
        Hostile{"CountPastTheBuffer", [](GlbBuilder& b) { b.doc["accessors"][0]["count"] = 4000; },
                "elements run past the end of the buffer view"},
        Hostile{"ViewPastTheBuffer", [](GlbBuilder& b) { b.doc["bufferViews"][0]["byteLength"] = 1 << 20; },
                ""},  // tiny_gltf or we: either way refused
        Hostile{"BoneOutOfTheSkin",
                [](GlbBuilder& b) {
                  // Four bone numbers for each of the 4 vertices. The third vertex starts with 5,
                  // but the skin has two joints, so only 0 and 1 are in range.
                  b.doc["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] =
                      b.Bytes({0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
                },
                "uses bone 5 but skin 'Skeleton' has 2"},
        Hostile{"TooManyBones",
                [](GlbBuilder& b) {
                  std::vector<int> joints;
                  // One bone over the limit. The message below spells out 65 and 64, so a change
                  // to kMaxSkinBones needs a change to that text too.
                  for (int i = 0; i < kMaxSkinBones + 1; ++i)
                    joints.push_back(b.Node({{"name", std::string("B").append(std::to_string(i))}}));
                  b.doc["skins"][0]["joints"] = joints;
                  // The matrices belonged to the old joint list. glTF lets a skin go without them,
                  // so the number of bones is left as the only fault.
                  b.doc["skins"][0].erase("inverseBindMatrices");
                },
                "has 65 bones; at most 64 can be drawn"},
        Hostile{"ANodeItsOwnAncestor", [](GlbBuilder& b) { b.doc["nodes"][2]["children"] = {1}; }, "has two parents"},
        Hostile{"ChildOutOfRange",
                [](GlbBuilder& b) {
                  // Child 1 is a real node and 40 is past the column's four, so the check has to
                  // look at each entry and not just the first.
                  b.doc["nodes"][0]["children"] = {1, 40};
                },
                "child 40 is out of range"},
        Hostile{"MaterialOutOfRange", [](GlbBuilder& b) { b.doc["meshes"][0]["primitives"][0]["material"] = 3; },
                "material 3 is out of range"},
        Hostile{"SkinOutOfRange", [](GlbBuilder& b) { b.doc["nodes"][3]["skin"] = 2; }, "skin 2 is out of range"},
        Hostile{"AnimatedNodeOutOfRange",
                [](GlbBuilder& b) { b.doc["animations"][0]["channels"][0]["target"]["node"] = 12; },
                "node 12 is out of range"},
        Hostile{"TimesOutOfOrder",
                [](GlbBuilder& b) {
                  // The third key goes back from 2 to 1. Each time is fine by itself; only the
                  // order is wrong.
                  b.doc["animations"][0]["samplers"][1]["input"] = b.Floats({0, 2, 1}, "SCALAR");
                },
                "is not in order"},
        Hostile{"Lines", [](GlbBuilder& b) { b.doc["meshes"][0]["primitives"][0]["mode"] = 1; }, "is not triangles"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GltfImport, NormalsThatFlatShadingReplacesAreStillCheckedAndNamed) {
  struct Case {
    // Six floats as VEC3 make 2 normals for 4 vertices, a wrong count. Eight floats as VEC2 make 4
    // values, so there the count fits and only the type is wrong.
    std::vector<float> normals;
    const char* type;
    std::string message;
  };
  // The square's accessors are 0 and 1 (positions) and 2 (indices): its normals are the next one.
  for (const Case& c : {Case{{0, 0, 1, 0, 0, 1}, "VEC3", "mesh 'Square' primitive 0 NORMAL: 2 values for 4 vertices"},
                        Case{{0, 0, 0, 0, 0, 0, 0, 0},
                             "VEC2",
                             "mesh 'Square' primitive 0 NORMAL (accessor 3): has the wrong element type"}}) {
    GlbBuilder b = TwoMaterialSquare();
    // The new accessor gets index 3 because the builder is new in each round; the second message
    // names that number.
    b.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = b.Floats(c.normals, c.type);
    std::string error;
    EXPECT_FALSE(ReadModel("square.glb", b.Build(), error)) << c.message;
    // The whole message is compared here, not a part of it.
    EXPECT_EQ(error, c.message);
  }
  GlbBuilder b = TwoMaterialSquare();
  // Four well-formed normals along X on a square that faces Z. They pass the checks, so the model
  // is read, but they must not reach the mesh: a normal kept from the file would have z = 0.
  b.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = b.Floats({1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, "VEC3");
  std::string error;
  ModelPtr m = ReadModel("square.glb", b.Build(), error);
  ASSERT_TRUE(m) << error;
  for (const MeshVertex& v : m->meshes[0].primitives[0].mesh->vertices)
    EXPECT_NEAR(std::abs(v.normal.z), 1.0f, 1e-6f) << "each face's own normal, not the file's";
}

TEST(GltfImport, APictureFromOutsideTheFileIsNeverReadAndTheModelKeepsItsColours) {
  GlbBuilder b = TwoMaterialSquare();
  UsePicture(b, {{"uri", "../../../etc/hostname"}});
  std::string error;
  ModelPtr m = ReadModel("square.glb", b.Build(), error);
  // Two outcomes pass: the reader may refuse the whole file, or give a model whose material has no
  // image and whose problems name image 0.
  if (!m) {
    SUCCEED() << "refused whole: " << error;
    return;
  }
  EXPECT_FALSE(m->materials[0].image);
  ASSERT_FALSE(m->problems.empty());
  EXPECT_NE(m->problems[0].find("image 0"), std::string::npos) << m->problems[0];
}

TEST(GltfImport, APictureThatDoesNotDecodeIsListedAndTheMaterialKeepsItsColour) {
  GlbBuilder b = TwoMaterialSquare();
  // Eight bytes that are no PNG. The fault is found while the model is read, unlike damage in the
  // pixel data, which shows only in Unpack.
  UsePicture(b, {{"name", "wood"}, {"mimeType", "image/png"}, {"bufferView", b.View({1, 2, 3, 4, 5, 6, 7, 8})}});
  std::string error;
  ModelPtr m = ReadModel("square.glb", b.Build(), error);
  ASSERT_TRUE(m) << error;
  EXPECT_FALSE(m->materials[0].image);
  EXPECT_FLOAT_EQ(m->materials[0].color.r, 1.0f);
  ASSERT_EQ(m->problems.size(), 1u);
  EXPECT_NE(m->problems[0].find("image 0 ('wood')"), std::string::npos) << m->problems[0];
}

TEST(GltfImport, APictureIsDecodedWhenFirstNeededAndADamagedBodyIsToldThen) {
  GlbBuilder b = TwoMaterialSquare();
  UsePicture(b, {{"name", "wood"}, {"mimeType", "image/png"}, {"bufferView", b.View(PngWithDamagedPixels())}});
  std::string error;
  ModelPtr m = ReadModel("square.glb", b.Build(), error);
  ASSERT_TRUE(m) << error;
  ASSERT_TRUE(m->materials[0].image);
  const Image& picture = *m->materials[0].image;
  EXPECT_TRUE(m->problems.empty());
  // The size is known although no pixel has been decoded, so it can be used before Unpack.
  EXPECT_EQ(picture.width, 2);
  EXPECT_TRUE(picture.packed());
  EXPECT_TRUE(picture.pixels.empty()) << "nothing decoded before it is needed";
  std::string why;
  // Unpack works on a const Image and changes its state even when it fails: packed() turns false,
  // so the same damaged data is not decoded again.
  EXPECT_FALSE(picture.Unpack(why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(picture.packed()) << "tried once";
  EXPECT_TRUE(picture.pixels.empty());
}

TEST(GltfImport, EveryTruncationAndStrayByteIsRefusedOrReadWithoutACrash) {
  const std::vector<std::uint8_t> good = TwoBoneColumn().Build();
  std::string error;
  // Runs from the empty file up to one byte short of the whole; the whole file is left out because
  // it is good.
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_FALSE(ReadModel("cut.glb", cut, error)) << "cut at " << n;
    EXPECT_FALSE(error.empty());
  }
  // One byte changed at a time: each is refused or read, never a crash.
  for (std::size_t i = 0; i < good.size(); i += 3) {
    // Starts from the good bytes each time, so changes do not add up.
    std::vector<std::uint8_t> flipped = good;
    // XOR with a value other than zero changes the byte whatever it was: 0x00 becomes 0xA5 and
    // 0x67 becomes 0xC2.
    flipped[i] ^= 0xA5;
    // The result is ignored because either is right: a changed byte may break the structure or
    // merely give another valid value.
    ReadModel("flipped.glb", flipped, error);
  }
  // A GLB starts with the letters glTF, which these bytes lack.
  EXPECT_FALSE(ReadModel("junk.glb", std::vector<std::uint8_t>(100, 'x'), error));
  EXPECT_NE(error.find("is not a readable glTF binary file"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::testing
