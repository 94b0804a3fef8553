#pragma once
// Small glTF binary files made in code: a JSON document and one binary
// buffer, packed as a .glb. The builder appends typed data as accessors, so
// a test writes only the parts it is about (and can then break them).

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::testing {

class GlbBuilder {
 public:
  nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};

  // An accessor over new data; returns its index.
  int Floats(const std::vector<float>& values, const char* type) {
    return Add(values.data(), values.size() * 4, 5126, values.size() / Width(type), type);
  }
  int Bytes(const std::vector<std::uint8_t>& values, const char* type) {
    return Add(values.data(), values.size(), 5121, values.size() / Width(type), type);
  }
  int Shorts(const std::vector<std::uint16_t>& values, const char* type) {
    return Add(values.data(), values.size() * 2, 5123, values.size() / Width(type), type);
  }
  // Raw bytes in their own buffer view (a picture); returns the view.
  int View(const std::vector<std::uint8_t>& bytes) {
    Align();
    const std::size_t offset = bin_.size();
    bin_.insert(bin_.end(), bytes.begin(), bytes.end());
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes.size()}});
    return int(doc["bufferViews"].size()) - 1;
  }
  void Mesh(const char* name, std::vector<nlohmann::json> primitives) {
    nlohmann::json mesh;
    mesh["name"] = name;
    mesh["primitives"] = primitives;
    doc["meshes"].push_back(mesh);
  }
  static nlohmann::json Primitive(int positions, int indices, int material = -1) {
    nlohmann::json p;
    p["attributes"]["POSITION"] = positions;
    p["indices"] = indices;
    if (material >= 0) p["material"] = material;
    return p;
  }
  int Node(nlohmann::json node) {
    doc["nodes"].push_back(std::move(node));
    return int(doc["nodes"].size()) - 1;
  }

  std::vector<std::uint8_t> Build() const {
    nlohmann::json d = doc;
    d["buffers"] = {{{"byteLength", bin_.size()}}};
    std::string json = d.dump();
    while (json.size() % 4) json += ' ';
    std::vector<std::uint8_t> bin = bin_;
    while (bin.size() % 4) bin.push_back(0);
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    u32(0x46546C67);  // "glTF"
    u32(2);
    u32(std::uint32_t(12 + 8 + json.size() + 8 + bin.size()));
    u32(std::uint32_t(json.size()));
    u32(0x4E4F534A);  // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    u32(std::uint32_t(bin.size()));
    u32(0x004E4942);  // "BIN"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
  }

  void Write(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::uint8_t> bytes = Build();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

 private:
  static std::size_t Width(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    return 16;  // MAT4
  }
  void Align() {
    while (bin_.size() % 4) bin_.push_back(0);
  }
  int Add(const void* data, std::size_t bytes, int componentType, std::size_t count, const char* type) {
    const int view = View(std::vector<std::uint8_t>(static_cast<const std::uint8_t*>(data),
                                                    static_cast<const std::uint8_t*>(data) + bytes));
    doc["accessors"].push_back(
        {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return int(doc["accessors"].size()) - 1;
  }

  std::vector<std::uint8_t> bin_;
};

// A column two metres tall on two bones, "Lower" at the root and "Upper" a
// metre up, with one animation "wave": Lower slides 2 m along the file's +X
// over 2 s (linear), Upper turns 90 degrees about the file's Z and back
// (linear, keys at 0, 1 and 2 s) and jumps from 1 m to 1.5 m up at 1 s (step).
inline GlbBuilder TwoBoneColumn() {
  GlbBuilder b;
  const int pos = b.Floats({-0.5f, 0, 0, 0.5f, 0, 0, -0.5f, 2, 0, 0.5f, 2, 0}, "VEC3");
  const int joints = b.Bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
  const int weights = b.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
  const int indices = b.Shorts({0, 1, 2, 2, 1, 3}, "SCALAR");
  nlohmann::json prim;
  prim["attributes"] = {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}};
  prim["indices"] = indices;
  b.Mesh("Column", {prim});
  const int ibm = b.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,  //
                            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                           "MAT4");
  b.Node({{"name", "Rig"}, {"children", {1, 3}}});
  b.Node({{"name", "Lower"}, {"children", {2}}});
  b.Node({{"name", "Upper"}, {"translation", {0, 1, 0}}});
  b.Node({{"name", "Body"}, {"mesh", 0}, {"skin", 0}});
  b.doc["scenes"] = nlohmann::json::array({nlohmann::json::object({{"nodes", {0}}})});
  b.doc["scene"] = 0;
  b.doc["skins"] = nlohmann::json::array(
      {nlohmann::json::object({{"name", "Skeleton"}, {"joints", {1, 2}}, {"inverseBindMatrices", ibm}})});
  const float s = std::sqrt(0.5f);
  const int t3 = b.Floats({0, 1, 2}, "SCALAR");
  const int t2 = b.Floats({0, 2}, "SCALAR");
  const int t1 = b.Floats({0, 1}, "SCALAR");
  const int slide = b.Floats({0, 0, 0, 2, 0, 0}, "VEC3");
  const int turn = b.Floats({0, 0, 0, 1, 0, 0, s, s, 0, 0, 0, 1}, "VEC4");
  const int jump = b.Floats({0, 1, 0, 0, 1.5f, 0}, "VEC3");
  auto sampler = [](int in, int out, const char* how) {
    return nlohmann::json::object({{"input", in}, {"output", out}, {"interpolation", how}});
  };
  auto channel = [](int sampler, int node, const char* path) {
    return nlohmann::json::object({{"sampler", sampler}, {"target", {{"node", node}, {"path", path}}}});
  };
  nlohmann::json wave;
  wave["name"] = "wave";
  wave["samplers"] = {sampler(t2, slide, "LINEAR"), sampler(t3, turn, "LINEAR"), sampler(t1, jump, "STEP")};
  wave["channels"] = {channel(0, 1, "translation"), channel(1, 2, "rotation"), channel(2, 2, "translation")};
  b.doc["animations"] = nlohmann::json::array({wave});
  return b;
}

// A 2 x 2 m square facing the file's +Z (towards a camera in front of the
// model) split down the middle: the left half in the first material (red),
// the right half in the second (blue), as one mesh of two primitives.
inline GlbBuilder TwoMaterialSquare() {
  GlbBuilder b;
  // In the file's axes +X is the model's left.
  const int left = b.Floats({0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 2, 0}, "VEC3");
  const int right = b.Floats({-1, 0, 0, 0, 0, 0, -1, 2, 0, 0, 2, 0}, "VEC3");
  const int idx = b.Shorts({0, 1, 2, 2, 1, 3}, "SCALAR");
  auto material = [](const char* name, std::vector<float> color) {
    return nlohmann::json::object({{"name", name}, {"pbrMetallicRoughness", {{"baseColorFactor", color}}}});
  };
  b.doc["materials"] = {material("Red", {1, 0, 0, 1}), material("Blue", {0, 0, 1, 1})};
  b.Mesh("Square", {GlbBuilder::Primitive(left, idx, 0), GlbBuilder::Primitive(right, idx, 1)});
  b.Node({{"name", "Square"}, {"mesh", 0}});
  return b;
}

// TwoMaterialSquare with a level "Square_LOD1" of one triangle a colour,
// its primitives in the other order (blue first).
inline GlbBuilder SquareWithLevel() {
  GlbBuilder b = TwoMaterialSquare();
  const int left = b.Floats({0, 0, 0, 1, 0, 0, 0, 2, 0}, "VEC3");
  const int right = b.Floats({-1, 0, 0, 0, 0, 0, -1, 2, 0}, "VEC3");
  const int idx = b.Shorts({0, 1, 2}, "SCALAR");
  b.Mesh("SquareCoarse", {GlbBuilder::Primitive(right, idx, 1), GlbBuilder::Primitive(left, idx, 0)});
  b.Node({{"name", "Square_LOD1"}, {"mesh", 1}});
  return b;
}

// A 10 x 10 m floor (its top at y = 0) with a 3 m wall across its middle
// along z = 5 from x = 0 to 7 (a gap beyond), as two nodes "Floor" and "Wall".
inline GlbBuilder FloorAndWall() {
  GlbBuilder b;
  const int floor = b.Floats({0, 0, 0, -10, 0, 0, 0, 0, 10, -10, 0, 10}, "VEC3");
  const int wall = b.Floats({0, 0, 5, -7, 0, 5, 0, 3, 5, -7, 3, 5}, "VEC3");
  const int idx = b.Shorts({0, 1, 2, 2, 1, 3}, "SCALAR");
  b.Mesh("Floor", {GlbBuilder::Primitive(floor, idx)});
  b.Mesh("Wall", {GlbBuilder::Primitive(wall, idx)});
  b.Node({{"name", "Floor"}, {"mesh", 0}});
  b.Node({{"name", "Wall"}, {"mesh", 1}});
  return b;
}

// The first material takes its colour from `image`, the file's one picture.
inline void UsePicture(GlbBuilder& b, nlohmann::json image) {
  b.doc["images"] = nlohmann::json::array({std::move(image)});
  b.doc["textures"] = {{{"source", 0}}};
  b.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
}

// A 2x2 PNG whose header is sound and whose compressed pixels are not.
inline std::vector<std::uint8_t> PngWithDamagedPixels() {
  return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,   0,   0,   2,
          0,    0,   0,   2,   8,    6,    0,    0,    0, 0, 0, 0,  0,   0,   0,   4,   'I', 'D', 'A', 'T',
          1,    2,   3,   4,   0,    0,    0,    0,    0, 0, 0, 0,  'I', 'E', 'N', 'D', 0,   0,   0,   0};
}

}  // namespace engine::testing
