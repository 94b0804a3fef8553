// The one place tiny_gltf is compiled. It parses with the nlohmann-json the
// engine already uses and decodes no pictures itself: images go through our
// own loader on stb_image (compiled in the UI module), and it may not read
// other files at all, so a model can never pull in data from outside itself.
#include <fstream>  // its writer needs it even without file access

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "engine/model/GltfImport.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/model/ModelLevels.h"
#include "engine/render/SkinnedMesh.h"

namespace engine {
namespace {

// Longest side, in pixels, a picture may have: 2048x2048 is taken, 2049x16 is refused in
// DecodeImage.
constexpr int kMaxTextureSide = 2048;

// The file is right-handed; our world is left-handed with +X to the right.
// Mirroring X keeps +Y up and +Z forward; each triangle's winding is then
// reversed, so front faces stay front faces.
Vec3 MirrorPoint(double x, double y, double z) {
  return {float(-x), float(y), float(z)};
}
// Takes the file's x, y, z, w order, while Quat is built from w first. Mirroring X keeps a turn
// about X and reverses turns about Y and Z, hence the two minus signs: +90 degrees about Y, (0,
// 0.707, 0, 0.707), becomes -90 degrees. The result is normalized because the file's values may be
// rounded or stored as integers.
Quat MirrorRotation(double x, double y, double z, double w) {
  return glm::normalize(Quat(float(w), float(x), float(-y), float(-z)));
}
// The same mirroring for a whole transform. The scale by (-1, 1, 1) is its own inverse, so s * m *
// s takes a mirrored point back, applies m and mirrors the result. Mirrored matrices therefore
// still multiply as the file's did, which keeps parent chains and inverse binds consistent with
// mirrored vertices.
Mat4 MirrorMatrix(const Mat4& m) {
  const Mat4 s = glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
  return s * m * s;
}

// Linear light (the file's colours) to the display colours materials hold.
float Display(double linear) {
  // A square root stands in for the display curve: 0.25 becomes 0.5. Negative input is raised to 0
  // first, since its root would be NaN. Values above 1 are not cut, so a strong emission of 4
  // comes out as 2.
  return float(std::sqrt(std::max(0.0, linear)));
}

// Carries picture faults out of the parser's callback. DecodeImage fills it while the file is
// parsed, and Importer::Images later copies the messages into the model's problems.
struct ImageSink {
  std::vector<std::string> failures;
};

// Called by tiny_gltf for the pictures it finds while parsing. It reads just the header, to learn
// the size and refuse what is too large, and leaves the pixels packed. A refused picture ends with
// no bytes and a size of 0x0, which is how Importer::Images recognises it.
bool DecodeImage(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
  auto* sink = static_cast<ImageSink*>(user);
  int w = 0, h = 0, channels = 0;
  std::string why;
  if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
    // stb_image may have no reason to give, and a std::string must not be built from null.
    const char* reason = stbi_failure_reason();
    why = reason ? reason : "not a picture";
  } else if (w > kMaxTextureSide || h > kMaxTextureSide) {
    why = Str(w, "x", h, " is larger than ", kMaxTextureSide, "x", kMaxTextureSide);
  } else {
    // Kept packed: decoded when first drawn (PackedPicture).
    image->width = w;
    image->height = h;
    image->component = 0;
    image->bits = 8;
    // These are the picture file's own bytes, not pixels, so the length of image->image says
    // nothing about width times height. PackedPicture is what turns them into pixels.
    image->image.assign(bytes, bytes + size);
    return true;
  }
  // Importer::Images looks for messages that start with "image <index> ", so this wording and that
  // search must change together.
  sink->failures.push_back(Str("image ", index, " ('", image->name, "'): ", why));
  image->image.clear();
  image->width = image->height = 0;
  return true;  // the model goes on without it
}

// Decodes a picture's file bytes into RGBA of the size its header told.
std::function<bool(std::vector<std::uint8_t>&, std::string&)> PackedPicture(std::vector<unsigned char> bytes, int width,
                                                                            int height) {
  // The returned function owns the bytes, so it works after the parsed file is gone, and it leaves
  // them unchanged, so it can be called again.
  return [bytes = std::move(bytes), width, height](std::vector<std::uint8_t>& pixels, std::string& why) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the picture holds, so a grey or RGB
    // picture also arrives as RGBA.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    // The Image was given the header's size before any decoding. Pixels of another size would not
    // fit what its users expect, so a mismatch counts as a failure, and the decoded data must
    // still be freed.
    if (!data || w != width || h != height) {
      const char* reason = stbi_failure_reason();
      why = data ? "changes its size while decoded" : reason ? reason : "cannot be decoded";
      if (data) stbi_image_free(data);
      return false;
    }
    // Four bytes a pixel: a 2x3 picture gives 24 bytes. The size is computed as size_t so that the
    // product is not limited to int.
    pixels.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return true;
  };
}

// A checked view of an accessor's elements.
struct View {
  // Points into a buffer of the parsed file and owns nothing, so a View is usable just as long as
  // that tinygltf::Model and its buffers stay as they are. Importer::Read fills it after checking
  // that all elements lie inside the buffer.
  const std::uint8_t* data = nullptr;
  // Stride is the distance in bytes from one element to the next. It may exceed the element's size
  // when several attributes are interleaved.
  std::size_t stride = 0, count = 0;
  int components = 0, componentType = 0;
  bool normalized = false;

  // The float at (element, component) of a float accessor.
  float Float(std::size_t element, int component) const {
    // Copied with memcpy because the address comes from file offsets and need not be aligned for a
    // float. There is no type check here: the caller must know the accessor holds floats.
    float f;
    std::memcpy(&f, data + element * stride + std::size_t(component) * 4, 4);
    return f;
  }
  bool floats() const { return componentType == TINYGLTF_COMPONENT_TYPE_FLOAT; }

  // Reads any component type that Read lets through, widened to double, which holds each of them
  // exactly, 32-bit indices included. Normalized integers become fractions: an unsigned byte of
  // 255 gives 1.0, and 51 gives 0.2.
  double At(std::size_t element, int component) const {
    const std::uint8_t* p = data + element * stride;
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p + component * 4, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
        double v = p[component];
        return normalized ? v / 255.0 : v;
      }
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        double v = double(std::int8_t(p[component]));
        // Signed types have one more negative value than positive, so -128 / 127 would fall just
        // below -1 and is raised to it. The short case does the same for -32768.
        return normalized ? std::max(v / 127.0, -1.0) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t u;
        std::memcpy(&u, p + component * 2, 2);
        return normalized ? u / 65535.0 : double(u);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t s;
        std::memcpy(&s, p + component * 2, 2);
        return normalized ? std::max(s / 32767.0, -1.0) : double(s);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t u;
        std::memcpy(&u, p + component * 4, 4);
        return double(u);
      }
    }
    return 0;
  }
};

// Size of one component in bytes, or 0 for a type not listed. Read checks the type against its
// caller's list before using this, so the size it computes from the answer is not 0.
int ComponentBytes(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
  }
  return 0;
}

// Numbers in one element. The types listed are those the Importer asks Read for; another type
// gives 0, but Read has refused it by then.
int Components(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
  }
  return 0;
}

// Turns a parsed file into ModelData, one kind of object at a time. Faults come in two grades: a
// message in `error` stops the import, while an entry in out_.problems, used for pictures, lets
// the model go on without the part. Nodes, meshes, materials and skins keep the file's numbering,
// so an index from the file, once checked, also works on the output lists.
class Importer {
 public:
  // The pictures' bytes are moved out of `gltf`.
  Importer(tinygltf::Model& gltf, ModelData& out) : g_(gltf), out_(out) {}

  // The order matters. Materials looks pictures up in images_, Primitive checks material numbers
  // against out_.materials, Skins checks bones against out_.nodes, Bind needs finished meshes and
  // skins, and Animations copies the node paths. The first step that fails ends the chain and
  // leaves the output half filled, so the caller must drop it.
  bool Run(ImageSink& images, std::string& error) {
    return Nodes(error) && Images(images) && Materials(error) && Meshes(error) && Skins(error) && Bind(error) &&
           Animations(error);
  }

 private:
  // The accessor `index` as `what`, with one of `types` and any of the given component types.
  bool Read(int index, const std::string& what, std::initializer_list<int> types,
            std::initializer_list<int> componentTypes, View& v, std::string& error) const {
    // The sign is tested before the cast, because a negative index cast to size_t would become a
    // huge number. The other range checks follow the same pattern.
    if (index < 0 || std::size_t(index) >= g_.accessors.size()) {
      error = Str(what, ": accessor ", index, " is out of range (the file has ", g_.accessors.size(), ")");
      return false;
    }
    const tinygltf::Accessor& a = g_.accessors[std::size_t(index)];
    // Made only for a message: most files have no fault to report.
    const auto name = [&] { return Str(what, " (accessor ", index, ")"); };
    // A sparse accessor keeps part of its values in a second place that View cannot reach, so
    // reading its buffer view alone would give wrong data.
    if (a.sparse.isSparse) return Fail(error, name() + ": sparse accessors are not supported");
    if (std::find(types.begin(), types.end(), a.type) == types.end())
      return Fail(error, name() + ": has the wrong element type");
    if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) == componentTypes.end())
      return Fail(error, Str(name(), ": component type ", a.componentType, " is not allowed here"));
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= g_.bufferViews.size())
      return Fail(error, Str(name(), ": buffer view ", a.bufferView, " is out of range"));
    const tinygltf::BufferView& bv = g_.bufferViews[std::size_t(a.bufferView)];
    if (bv.buffer < 0 || std::size_t(bv.buffer) >= g_.buffers.size())
      return Fail(error, Str(name(), ": buffer ", bv.buffer, " is out of range"));
    const tinygltf::Buffer& buffer = g_.buffers[std::size_t(bv.buffer)];
    // Written as a subtraction, after the offset is known to be within the buffer, so that no sum
    // of two large numbers from the file can wrap round and pass.
    if (bv.byteOffset > buffer.data.size() || bv.byteLength > buffer.data.size() - bv.byteOffset)
      return Fail(error, name() + ": its buffer view runs past the end of the buffer");
    v.components = Components(a.type);
    v.componentType = a.componentType;
    v.normalized = a.normalized;
    // Bytes in one packed element: three floats make 12. Without a stride in the file the elements
    // follow each other at that distance.
    const std::size_t element = std::size_t(v.components) * std::size_t(ComponentBytes(a.componentType));
    v.stride = bv.byteStride ? bv.byteStride : element;
    v.count = a.count;
    // A smaller stride would make neighbouring elements overlap. This also ensures the stride is
    // not 0 before the division below.
    if (v.stride < element) return Fail(error, name() + ": the stride is smaller than an element");
    // Callers may rely on at least one element. The check also keeps count - 1 below from wrapping
    // round.
    if (v.count == 0) return Fail(error, name() + ": has no elements");
    // The last element needs just its own bytes, not a full stride. With 100 bytes, no offset and
    // 12-byte elements packed together, (100 - 12) / 12 is 7, so 8 elements fit and a ninth is
    // refused. Dividing rather than multiplying the count avoids overflow, and the first two tests
    // keep the subtraction from going below 0.
    if (a.byteOffset > bv.byteLength || element > bv.byteLength - a.byteOffset ||
        (v.count - 1) > (bv.byteLength - a.byteOffset - element) / v.stride)
      return Fail(error, Str(name(), ": ", v.count, " elements run past the end of the buffer view"));
    v.data = buffer.data.data() + bv.byteOffset + a.byteOffset;
    return true;
  }

  // Returns false so that a check can set the message and leave its method in one statement.
  static bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
  }

  // Builds the hierarchy: local transforms in our axes, parent and child links, the scene's roots
  // and a unique path for each node. The checks on the links come before the paths are built,
  // because that step follows parents with no limit of its own.
  bool Nodes(std::string& error) {
    const std::size_t n = g_.nodes.size();
    // Sized up front so that a child with a higher number can be given its parent before its own
    // turn comes.
    out_.nodes.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const tinygltf::Node& src = g_.nodes[i];
      ModelNode& node = out_.nodes[i];
      node.name = src.name.empty() ? Str("Node", i) : src.name;
      // The slash separates names in a path, so a node called "arm/left" becomes "arm_left" and is
      // not taken for two levels.
      std::replace(node.name.begin(), node.name.end(), '/', '_');
      if (src.mesh >= 0 && std::size_t(src.mesh) >= g_.meshes.size())
        return Fail(error, Str("node '", node.name, "': mesh ", src.mesh, " is out of range"));
      if (src.skin >= 0 && std::size_t(src.skin) >= g_.skins.size())
        return Fail(error, Str("node '", node.name, "': skin ", src.skin, " is out of range"));
      node.mesh = src.mesh;
      node.skin = src.skin;
      // A node gives either a whole matrix or separate parts. The matrix is stored column by
      // column, so values 12 to 14 are the translation and land in m[3]. It is mirrored first and
      // then taken apart.
      if (src.matrix.size() == 16) {
        Mat4 m;
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 4; ++r) m[c][r] = float(src.matrix[std::size_t(c * 4 + r)]);
        m = MirrorMatrix(m);
        node.position = Vec3(m[3]);
        node.scale = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
        // The column lengths are the scale, and dividing by them leaves a pure rotation. A column
        // of length 0 cannot be divided, so such a node keeps its default rotation.
        if (node.scale.x > 0 && node.scale.y > 0 && node.scale.z > 0)
          node.rotation = glm::quat_cast(
              glm::mat3(Vec3(m[0]) / node.scale.x, Vec3(m[1]) / node.scale.y, Vec3(m[2]) / node.scale.z));
      } else {
        // Parts the file leaves out keep ModelNode's defaults. Scale is copied without mirroring,
        // since a scale along the axes is the same on both sides of the mirror.
        if (src.translation.size() == 3)
          node.position = MirrorPoint(src.translation[0], src.translation[1], src.translation[2]);
        if (src.rotation.size() == 4)
          node.rotation = MirrorRotation(src.rotation[0], src.rotation[1], src.rotation[2], src.rotation[3]);
        if (src.scale.size() == 3) node.scale = Vec3(float(src.scale[0]), float(src.scale[1]), float(src.scale[2]));
      }
      for (int c : src.children) {
        if (c < 0 || std::size_t(c) >= n || std::size_t(c) == i)
          return Fail(error, Str("node '", node.name, "': child ", c, " is out of range"));
        // A node with two parents would have two paths and two places in the world, so the file is
        // refused.
        if (out_.nodes[std::size_t(c)].parent >= 0 && out_.nodes[std::size_t(c)].parent != int(i))
          return Fail(error, Str("node ", c, " has two parents"));
        out_.nodes[std::size_t(c)].parent = int(i);
        node.children.push_back(c);
      }
    }
    // Follows the parents up from each node. A proper tree of n nodes has fewer than n steps to
    // its top, so more than n means a loop: if nodes 0 and 1 are each other's child, n is 2 and
    // the third step stops the walk.
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t steps = 0;
      for (int p = out_.nodes[i].parent; p >= 0; p = out_.nodes[std::size_t(p)].parent)
        if (++steps > n) return Fail(error, Str("node '", out_.nodes[i].name, "' is its own ancestor"));
    }
    std::vector<int> roots;
    // A file that names no default scene gets its first one. With no scenes at all, the nodes
    // without a parent serve as roots.
    const int scene = g_.defaultScene >= 0 ? g_.defaultScene : 0;
    if (!g_.scenes.empty()) {
      if (std::size_t(scene) >= g_.scenes.size()) return Fail(error, Str("scene ", scene, " is out of range"));
      for (int r : g_.scenes[std::size_t(scene)].nodes) {
        if (r < 0 || std::size_t(r) >= n) return Fail(error, Str("scene root ", r, " is out of range"));
        // A root with a parent would be reached twice, by itself and through that parent.
        if (out_.nodes[std::size_t(r)].parent >= 0) return Fail(error, Str("scene root ", r, " has a parent"));
        roots.push_back(r);
      }
    } else {
      for (std::size_t i = 0; i < n; ++i)
        if (out_.nodes[i].parent < 0) roots.push_back(int(i));
    }
    out_.roots = roots;
    // Names unique among siblings, so each has one path.
    std::vector<int> tops;
    // Takes in parentless nodes outside the chosen scene too, as they also get paths and must not
    // share one with a root.
    for (std::size_t i = 0; i < n; ++i)
      if (out_.nodes[i].parent < 0) tops.push_back(int(i));
    Uniquify(tops);
    for (ModelNode& node : out_.nodes) Uniquify(node.children);
    // Runs after the renaming, as a path is spelled from the final names of the node and its
    // ancestors, such as "Hips/Spine/Head". Animation tracks refer to their nodes by this path.
    for (std::size_t i = 0; i < n; ++i) {
      std::string path = out_.nodes[i].name;
      for (int p = out_.nodes[i].parent; p >= 0; p = out_.nodes[std::size_t(p)].parent)
        path = out_.nodes[std::size_t(p)].name + "/" + path;
      out_.nodes[i].path = path;
    }
    return true;
  }

  // The first of several equal names keeps it and the later ones get a number: "Bone", "Bone",
  // "Bone" become "Bone", "Bone#1", "Bone#2". A number already taken by an earlier sibling is
  // passed over, so "Bone", "Bone#1", "Bone" ends with "Bone#2".
  void Uniquify(const std::vector<int>& siblings) {
    std::set<std::string> seen;
    for (int s : siblings) {
      std::string& name = out_.nodes[std::size_t(s)].name;
      std::string unique = name;
      for (int k = 1; seen.count(unique); ++k) unique = Str(name, "#", k);
      name = unique;
      seen.insert(unique);
    }
  }

  // Makes one shared Image for each usable picture. images_ keeps the file's numbering, with null
  // where a picture could not be used, and Materials depends on both. It returns true even then,
  // since a missing picture does not stop the import.
  bool Images(ImageSink& sink) {
    for (const std::string& f : sink.failures) out_.problems.push_back(f);
    images_.resize(g_.images.size());
    for (std::size_t i = 0; i < g_.images.size(); ++i) {
      tinygltf::Image& src = g_.images[i];
      if (src.width <= 0 || src.height <= 0 || src.image.empty()) {
        bool listed = false;
        // Avoids reporting a picture twice when DecodeImage has already done so. The space after
        // the number matters: without it, image 1 would match a message about image 12.
        for (const std::string& f : sink.failures) listed = listed || f.rfind(Str("image ", i, " "), 0) == 0;
        if (!listed)
          out_.problems.push_back(
              Str("image ", i, " ('", src.name,
                  "'): ", src.uri.empty() ? "has no picture data" : "refers to an outside file '" + src.uri + "'"));
        continue;
      }
      auto img = std::make_shared<Image>();
      img->width = src.width;
      img->height = src.height;
      img->name = out_.source + ":" + (src.name.empty() ? Str("image", i) : src.name);
      // Moves the bytes rather than copying them, so src.image must not be read after this. Width
      // and height come from the header, and the function checks them against the picture when it
      // decodes.
      img->unpack = PackedPicture(std::move(src.image), src.width, src.height);
      images_[i] = std::move(img);
    }
    return true;
  }

  // Fills the materials in file order, which Primitive relies on when it keeps the file's material
  // number. A texture number out of range is an error; a texture whose image is missing is merely
  // listed as a problem.
  bool Materials(std::string& error) {
    for (std::size_t i = 0; i < g_.materials.size(); ++i) {
      const tinygltf::Material& src = g_.materials[i];
      Material m;
      m.name = src.name;
      const auto& f = src.pbrMetallicRoughness.baseColorFactor;
      // Colour channels go through Display, but alpha is coverage and not light, so it is just
      // clamped: (0.25, 1, 0, 0.5) becomes (0.5, 1, 0, 0.5).
      if (f.size() == 4)
        m.color = Color(Display(f[0]), Display(f[1]), Display(f[2]), float(std::clamp(f[3], 0.0, 1.0)));
      // The strength is a factor on linear light, so it is multiplied in before Display: a channel
      // of 1 with strength 4 gives 2, not 4.
      double strength = 1.0;
      if (auto it = src.extensions.find("KHR_materials_emissive_strength");
          it != src.extensions.end() && it->second.Has("emissiveStrength"))
        strength = it->second.Get("emissiveStrength").GetNumberAsDouble();
      const auto& e = src.emissiveFactor;
      if (e.size() == 3)
        m.emission = Color(Display(e[0] * strength), Display(e[1] * strength), Display(e[2] * strength), 1);
      m.unlit = src.extensions.count("KHR_materials_unlit") > 0;
      m.doubleSided = src.doubleSided;
      if (src.alphaMode == "BLEND") {
        m.blend = BlendMode::Transparent;
      } else if (src.alphaMode == "MASK") {
        // A cutoff of 0 in the file is kept as 0.001, so a masked material holds a positive value.
        // Other alpha modes leave both fields at their defaults.
        m.alphaCutoff = float(std::clamp(src.alphaCutoff, 0.001, 1.0));
      }
      const int tex = src.pbrMetallicRoughness.baseColorTexture.index;
      if (tex >= 0) {
        if (std::size_t(tex) >= g_.textures.size())
          return Fail(error, Str("material '", m.name, "': texture ", tex, " is out of range"));
        const tinygltf::Texture& t = g_.textures[std::size_t(tex)];
        if (t.source < 0 || std::size_t(t.source) >= images_.size()) {
          out_.problems.push_back(Str("material '", m.name, "': texture ", tex, " has no image (", t.source, ")"));
        } else if (images_[std::size_t(t.source)]) {
          auto img = images_[std::size_t(t.source)];
          if (t.sampler >= 0 && std::size_t(t.sampler) < g_.samplers.size() &&
              g_.samplers[std::size_t(t.sampler)].magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST && img->smooth) {
            // The Image is shared by all materials that use the picture, so the sharp variant is a
            // copy. Changing the shared one would turn off smoothing for the others as well.
            auto sharp = std::make_shared<Image>(*img);
            sharp->smooth = false;
            img = sharp;
          }
          m.image = img;
        }
      }
      out_.materials.push_back(std::move(m));
    }
    return true;
  }

  // Meshes stay in file order because nodes refer to them by number. The text built for each
  // primitive names it in error messages and in the Mesh's own name.
  bool Meshes(std::string& error) {
    for (std::size_t i = 0; i < g_.meshes.size(); ++i) {
      const tinygltf::Mesh& src = g_.meshes[i];
      ModelMesh mesh;
      mesh.name = src.name.empty() ? Str("Mesh", i) : src.name;
      for (std::size_t p = 0; p < src.primitives.size(); ++p) {
        ModelPrimitive prim;
        if (!Primitive(src.primitives[p], Str("mesh '", mesh.name, "' primitive ", p), prim, error)) return false;
        mesh.primitives.push_back(std::move(prim));
      }
      out_.meshes.push_back(std::move(mesh));
    }
    return true;
  }

  // Builds one drawable mesh from the file's vertex streams. The number of positions sets the
  // vertex count, and the other streams must match it. Skin data is checked here against the fixed
  // bone limit; whether the bones exist in a given skin is left to Bind, because that depends on
  // the node.
  bool Primitive(const tinygltf::Primitive& src, const std::string& what, ModelPrimitive& out, std::string& error) {
    // tiny_gltf may leave the mode at -1 when the file gives none, and the format's default is
    // triangles.
    if (src.mode != -1 && src.mode != TINYGLTF_MODE_TRIANGLES)
      return Fail(error, Str(what, ": mode ", src.mode, " is not triangles"));
    if (src.material >= 0 && std::size_t(src.material) >= out_.materials.size())
      return Fail(error, Str(what, ": material ", src.material, " is out of range"));
    out.material = src.material;
    // Gives the accessor number of a vertex attribute, or -1 when the primitive lacks it.
    auto attribute = [&](const char* name) {
      auto it = src.attributes.find(name);
      return it == src.attributes.end() ? -1 : it->second;
    };
    const int f = TINYGLTF_COMPONENT_TYPE_FLOAT, ub = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
              us = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, ui = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    View pos;
    if (attribute("POSITION") < 0) return Fail(error, what + ": has no POSITION");
    if (!Read(attribute("POSITION"), what + " POSITION", {TINYGLTF_TYPE_VEC3}, {f}, pos, error)) return false;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = out_.source + ":" + what;
    const std::size_t n = pos.count;
    mesh->vertices.resize(n);
    for (std::size_t v = 0; v < n; ++v)
      mesh->vertices[v].position = MirrorPoint(pos.Float(v, 0), pos.Float(v, 1), pos.Float(v, 2));
    auto sameCount = [&](const View& view, const char* name) {
      if (view.count == n) return true;
      return Fail(error, Str(what, " ", name, ": ", view.count, " values for ", n, " vertices"));
    };
    const int joints = attribute("JOINTS_0"), weights = attribute("WEIGHTS_0");
    bool hasNormals = false;
    // Normals are read and counted even where they will not be kept, so a faulty stream is
    // reported for unskinned meshes too.
    if (int a = attribute("NORMAL"); a >= 0) {
      View nv;
      if (!Read(a, what + " NORMAL", {TINYGLTF_TYPE_VEC3}, {f}, nv, error) || !sameCount(nv, "NORMAL")) return false;
      // Only a skinned mesh keeps the file's normals (see MakeFlat below).
      if (joints >= 0 && weights >= 0)
        for (std::size_t v = 0; v < n; ++v)
          mesh->vertices[v].normal = math::Normalized(MirrorPoint(nv.Float(v, 0), nv.Float(v, 1), nv.Float(v, 2)));
      hasNormals = true;
    }
    if (int a = attribute("TEXCOORD_0"); a >= 0) {
      View uv;
      if (!Read(a, what + " TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, {f, ub, us}, uv, error) || !sameCount(uv, "TEXCOORD_0"))
        return false;
      // The type is tested once for the stream, so the usual float case skips the switch that At
      // runs for each value.
      if (uv.floats())
        for (std::size_t v = 0; v < n; ++v) mesh->vertices[v].uv = Vec2(uv.Float(v, 0), uv.Float(v, 1));
      else
        for (std::size_t v = 0; v < n; ++v) mesh->vertices[v].uv = Vec2(float(uv.At(v, 0)), float(uv.At(v, 1)));
    }
    if (int a = attribute("COLOR_0"); a >= 0) {
      View c;
      if (!Read(a, what + " COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, {f, ub, us}, c, error) ||
          !sameCount(c, "COLOR_0"))
        return false;
      mesh->colors.resize(n);
      for (std::size_t v = 0; v < n; ++v)
        for (int k = 0; k < 4; ++k) {
          // A three-component colour gets an alpha of 1. As with materials, colours are converted
          // and alpha is not: a linear red of 0.25 becomes 0.5 and is stored as 128.
          const double value = k < c.components ? (k < 3 ? Display(c.At(v, k)) : c.At(v, k)) : 1.0;
          mesh->colors[v][std::size_t(k)] = std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
        }
    }
    if ((joints >= 0) != (weights >= 0)) return Fail(error, what + ": has JOINTS_0 or WEIGHTS_0 without the other");
    if (joints >= 0) {
      View j, w;
      if (!Read(joints, what + " JOINTS_0", {TINYGLTF_TYPE_VEC4}, {ub, us}, j, error) || !sameCount(j, "JOINTS_0") ||
          !Read(weights, what + " WEIGHTS_0", {TINYGLTF_TYPE_VEC4}, {f, ub, us}, w, error) ||
          !sameCount(w, "WEIGHTS_0"))
        return false;
      mesh->boneIndices.resize(n);
      mesh->boneWeights.resize(n);
      for (std::size_t v = 0; v < n; ++v) {
        Vec4 weight(0);
        for (int k = 0; k < 4; ++k) {
          const double bone = j.At(v, k);
          // Negative weights are treated as 0, so they cannot cancel others in the sum below.
          weight[k] = float(std::max(0.0, w.At(v, k)));
          // A bone number beyond the limit matters just when its weight is above 0. In an unused
          // slot it is replaced by 0, which also keeps the conversion to a byte within the limit.
          if (bone >= kMaxSkinBones && weight[k] > 0)
            return Fail(error, Str(what, ": vertex ", v, " uses bone ", bone, "; at most ", kMaxSkinBones, " bones"));
          mesh->boneIndices[v][std::size_t(k)] = std::uint8_t(bone < kMaxSkinBones ? bone : 0);
        }
        const float sum = weight.x + weight.y + weight.z + weight.w;
        // Makes the weights add up to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). A vertex with
        // no weight at all follows the bone in its first slot fully, as dividing by 0 is not
        // possible.
        mesh->boneWeights[v] = sum > 0 ? weight / sum : Vec4(1, 0, 0, 0);
      }
    }
    if (src.indices >= 0) {
      View idx;
      if (!Read(src.indices, what + " indices", {TINYGLTF_TYPE_SCALAR}, {ub, us, ui}, idx, error)) return false;
      mesh->indices.resize(idx.count);
      for (std::size_t k = 0; k < idx.count; ++k) {
        const double index = idx.At(k, 0);
        // Compared before the conversion to an integer, so each stored index points at an existing
        // vertex.
        if (index >= double(n))
          return Fail(error, Str(what, ": index ", index, " at ", k, " is out of range (", n, " vertices)"));
        mesh->indices[k] = std::uint32_t(index);
      }
    } else {
      // Without indices the vertices form triangles in the order they come, which is written out
      // as 0, 1, 2 and so on, so the steps below need one case.
      mesh->indices.resize(n);
      for (std::size_t k = 0; k < n; ++k) mesh->indices[k] = std::uint32_t(k);
    }
    if (mesh->indices.size() % 3 != 0)
      return Fail(error, Str(what, ": ", mesh->indices.size(), " indices are not whole triangles"));
    // Mirrored, the file's front faces would wind the other way round.
    for (std::size_t k = 0; k + 2 < mesh->indices.size(); k += 3) std::swap(mesh->indices[k + 1], mesh->indices[k + 2]);
    // Shading is flat (one normal a triangle): the face's own normal reads
    // cleaner than whichever corner's smooth normal the rasteriser picks.
    // Skinned meshes keep the file's normals: they are shaded smooth.
    if (!mesh->skinned() || !hasNormals) mesh->MakeFlat();
    mesh->RecalculateBounds();
    out.mesh = std::move(mesh);
    return true;
  }

  // Reads each skin's bones and inverse bind matrices. The order of joints must stay as in the
  // file, because a vertex's bone number is a position in this list and not a node number.
  bool Skins(std::string& error) {
    for (std::size_t i = 0; i < g_.skins.size(); ++i) {
      const tinygltf::Skin& src = g_.skins[i];
      ModelSkin skin;
      skin.name = src.name.empty() ? Str("Skin", i) : src.name;
      if (src.joints.empty()) return Fail(error, Str("skin '", skin.name, "' has no bones"));
      if (int(src.joints.size()) > kMaxSkinBones)
        return Fail(error, Str("skin '", skin.name, "' has ", src.joints.size(), " bones; at most ", kMaxSkinBones,
                               " can be drawn"));
      for (int j : src.joints) {
        if (j < 0 || std::size_t(j) >= out_.nodes.size())
          return Fail(error, Str("skin '", skin.name, "': bone node ", j, " is out of range"));
        skin.joints.push_back(j);
      }
      // Identity is the format's meaning for a skin without inverse binds; the matrices are
      // overwritten when the file has them.
      skin.inverseBindMatrices.assign(skin.joints.size(), Mat4(1.0f));
      if (src.inverseBindMatrices >= 0) {
        View m;
        if (!Read(src.inverseBindMatrices, Str("skin '", skin.name, "' inverse binds"), {TINYGLTF_TYPE_MAT4},
                  {TINYGLTF_COMPONENT_TYPE_FLOAT}, m, error))
          return false;
        if (m.count != skin.joints.size())
          return Fail(error,
                      Str("skin '", skin.name, "': ", m.count, " inverse binds for ", skin.joints.size(), " bones"));
        for (std::size_t b = 0; b < m.count; ++b) {
          Mat4 ibm;
          for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) ibm[c][r] = float(m.At(b, c * 4 + r));
          // Mirrored like the vertices they are applied to; a matrix left in the file's axes would
          // put the bones' vertices on the wrong side.
          skin.inverseBindMatrices[b] = MirrorMatrix(ibm);
        }
      }
      // The negative second vector marks an empty box. Bind replaces it for bones that move at
      // least one vertex, and the others keep the mark.
      skin.jointBounds.assign(skin.joints.size(), Bounds{Vec3(0), Vec3(-1)});
      out_.skins.push_back(std::move(skin));
    }
    return true;
  }

  // Checks what the nodes bring together (a mesh and its skin) and finds
  // each bone's box.
  bool Bind(std::string& error) {
    // The lowest and highest corner for each bone of the skin at hand, reused from skin to skin.
    std::vector<std::pair<Vec3, Vec3>> boxes;
    for (std::size_t s = 0; s < out_.skins.size(); ++s) {
      ModelSkin& skin = out_.skins[s];
      // Starts inside out, lowest corner at the largest float and highest at the most negative, so
      // the first vertex sets both. A bone without vertices stays inside out and is told apart by
      // that below.
      boxes.assign(skin.joints.size(),
                   {Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())});
      for (const ModelNode& node : out_.nodes) {
        // Goes by node because that is where a mesh and a skin meet: nodes may use one mesh with
        // different skins, and each pairing has to fit.
        if (node.skin != int(s) || node.mesh < 0) continue;
        for (const ModelPrimitive& p : out_.meshes[std::size_t(node.mesh)].primitives) {
          const Mesh& m = *p.mesh;
          if (!m.skinned())
            return Fail(error, Str("node '", node.path, "' has a skin but its mesh has no bone weights"));
          for (std::size_t v = 0; v < m.vertices.size(); ++v)
            for (int k = 0; k < 4; ++k) {
              if (m.boneWeights[v][k] <= 0) continue;
              const std::size_t b = m.boneIndices[v][std::size_t(k)];
              if (b >= skin.joints.size())
                return Fail(error, Str("mesh of node '", node.path, "' uses bone ", b, " but skin '", skin.name,
                                       "' has ", skin.joints.size()));
              // The inverse bind takes the vertex into the bone's own space, so the box can move
              // with the bone whatever pose it takes.
              const Vec3 local = Vec3(skin.inverseBindMatrices[b] * Vec4(m.vertices[v].position, 1.0f));
              boxes[b].first = glm::min(boxes[b].first, local);
              boxes[b].second = glm::max(boxes[b].second, local);
            }
        }
      }
      // One axis is enough for the test, as a vertex widens all three together.
      for (std::size_t b = 0; b < boxes.size(); ++b)
        if (boxes[b].first.x <= boxes[b].second.x)
          skin.jointBounds[b] = Bounds::FromMinMax(boxes[b].first, boxes[b].second);
    }
    // The opposite mismatch: bone weights would have no bones to refer to.
    for (const ModelNode& node : out_.nodes) {
      if (node.mesh < 0 || node.skin >= 0) continue;
      for (const ModelPrimitive& p : out_.meshes[std::size_t(node.mesh)].primitives)
        if (p.mesh->skinned())
          return Fail(error, Str("node '", node.path, "': its mesh has bone weights but the node has no skin"));
    }
    return true;
  }

  // Turns each animation into a clip whose tracks name their node by path and hold one value a
  // key. A clip may end up with no tracks, for example when it just drives morph weights.
  bool Animations(std::string& error) {
    for (std::size_t i = 0; i < g_.animations.size(); ++i) {
      const tinygltf::Animation& src = g_.animations[i];
      AnimationClip clip;
      clip.name = src.name.empty() ? Str("Animation", i) : src.name;
      auto tracks = std::make_shared<std::vector<ClipTrack>>();
      for (std::size_t c = 0; c < src.channels.size(); ++c) {
        const tinygltf::AnimationChannel& ch = src.channels[c];
        const std::string what = Str("animation '", clip.name, "' channel ", c);
        if (ch.target_path == "weights") continue;  // morph targets are not drawn
        ClipTrack track;
        if (ch.target_path == "translation")
          track.target = TrackTarget::Position;
        else if (ch.target_path == "rotation")
          track.target = TrackTarget::Rotation;
        else if (ch.target_path == "scale")
          track.target = TrackTarget::Scale;
        else
          return Fail(error, Str(what, ": unknown target '", ch.target_path, "'"));
        if (ch.target_node < 0 || std::size_t(ch.target_node) >= out_.nodes.size())
          return Fail(error, Str(what, ": node ", ch.target_node, " is out of range"));
        if (ch.sampler < 0 || std::size_t(ch.sampler) >= src.samplers.size())
          return Fail(error, Str(what, ": sampler ", ch.sampler, " is out of range"));
        const tinygltf::AnimationSampler& sampler = src.samplers[std::size_t(ch.sampler)];
        track.path = out_.nodes[std::size_t(ch.target_node)].path;
        track.step = sampler.interpolation == "STEP";
        // Cubic splines keep their keys' values, joined by straight lines.
        const bool cubic = sampler.interpolation == "CUBICSPLINE";
        View in, outv;
        // Chooses the expected element: four numbers for a rotation, three for a position or
        // scale.
        const int rotation = track.target == TrackTarget::Rotation;
        if (!Read(sampler.input, what + " times", {TINYGLTF_TYPE_SCALAR}, {TINYGLTF_COMPONENT_TYPE_FLOAT}, in, error) ||
            !Read(sampler.output, what + " values", {rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3},
                  {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_SHORT,
                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                  outv, error))
          return false;
        // A cubic spline stores three values a key, an incoming tangent, the value and an outgoing
        // tangent, so 4 times need 12 values.
        if (outv.count != in.count * (cubic ? 3 : 1))
          return Fail(error, Str(what, ": ", outv.count, " values for ", in.count, " times"));
        for (std::size_t k = 0; k < in.count; ++k) {
          const double t = in.At(k, 0);
          // Times must be finite, not negative and not decreasing. Two keys at the same time are
          // accepted, which allows a jump.
          if (!std::isfinite(t) || t < 0 || (k > 0 && t < track.times.back()))
            return Fail(error, Str(what, ": time ", t, " at key ", k, " is not in order"));
          track.times.push_back(float(t));
          // Picks the middle of the three values of a cubic key: key 0 is at 1, key 2 at 7.
          // Otherwise keys and values share one number.
          const std::size_t at = cubic ? k * 3 + 1 : k;
          if (rotation) {
            const Quat q = MirrorRotation(outv.At(at, 0), outv.At(at, 1), outv.At(at, 2), outv.At(at, 3));
            // Values share one four-number form: rotations as x, y, z, w, with w last unlike in
            // Quat's constructor, and positions and scales padded with 0.
            track.values.emplace_back(q.x, q.y, q.z, q.w);
          } else if (track.target == TrackTarget::Position) {
            track.values.emplace_back(MirrorPoint(outv.At(at, 0), outv.At(at, 1), outv.At(at, 2)), 0.0f);
          } else {
            track.values.emplace_back(float(outv.At(at, 0)), float(outv.At(at, 1)), float(outv.At(at, 2)), 0.0f);
          }
        }
        tracks->push_back(std::move(track));
      }
      clip.tracks = std::move(tracks);
      clip.length = clip.Length();
      out_.clips.push_back(std::move(clip));
    }
    return true;
  }

  // Both are references, so the parsed file and the output must outlive the Importer.
  tinygltf::Model& g_;
  ModelData& out_;
  std::vector<std::shared_ptr<Image>> images_;
};

}  // namespace

// Parses the bytes and imports them into a new model, or returns null with the reason in `error`.
// The messages have no subject ("is 12 bytes; ..."), so the caller can put the file's name in
// front.
ModelPtr ReadModel(const std::string& source, const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.size() > kMaxModelFileBytes) {
    error = Str("is ", bytes.size(), " bytes; at most ", kMaxModelFileBytes, " are read");
    return nullptr;
  }
  tinygltf::TinyGLTF loader;
  ImageSink images;
  // The loader keeps a pointer to `images` for its callback, so the sink has to live until parsing
  // is done.
  loader.SetImageLoader(DecodeImage, &images);
  tinygltf::Model gltf;
  std::string err, warn;
  bool ok = false;
  // An exception from the parser becomes an ordinary failure: `ok` is still false and its text
  // takes the place of the parser's message.
  try {
    ok = loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(), unsigned(bytes.size()));
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // The parser's messages can span lines; ours is kept to one.
    std::replace(err.begin(), err.end(), '\n', ' ');
    error = "is not a readable glTF binary file: " + (err.empty() ? std::string("no reason given") : err);
    return nullptr;
  }
  auto model = std::make_shared<ModelData>();
  model->source = source;
  Importer importer(gltf, *model);
  if (!importer.Run(images, error)) return nullptr;
  // Comes after a successful import, as it works on the finished model.
  TakeMeshLevels(*model);
  return model;
}

// Reads the whole file into memory for ReadModel. The size is checked first, so an oversized file
// is refused before memory is set aside for it.
ModelPtr ReadModelFile(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    // Tells a missing file from one that exists but has no readable size, such as a directory.
    error = std::filesystem::exists(path, ec) ? "cannot be read" : "does not exist";
    return nullptr;
  }
  if (size > kMaxModelFileBytes) {
    error = Str("is ", size, " bytes; at most ", kMaxModelFileBytes, " are read");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // read fails if fewer bytes arrive than asked for, so a file that shrank since its size was
  // taken is reported and not parsed with zeros at the end.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
    error = "cannot be read";
    return nullptr;
  }
  // The path becomes the model's source, which the names of its meshes and pictures start with.
  return ReadModel(path, bytes, error);
}

}  // namespace engine
