#pragma once
// GPU copies of meshes and images, keyed by the CPU object. An entry holds a
// weak reference to its source, so a new object at the address of a freed
// one is never mistaken for it; a changed version uploads again; entries of
// freed sources are dropped by Collect().

#include <memory>
#include <unordered_map>

#include "engine/core/Image.h"
#include "engine/render/Mesh.h"

namespace engine {

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  unsigned extraVbo = 0;  // vertex colours, bones and weights, when the mesh has them
  int indexCount = 0;
  bool colors = false;
  bool skinned = false;
};

// Vertex attribute locations beyond position, normal and uv (0..2) and the
// instance attributes (3..11).
inline constexpr unsigned kColorAttribute = 12;
inline constexpr unsigned kBoneIndexAttribute = 13;
inline constexpr unsigned kBoneWeightAttribute = 14;

class GpuResources {
 public:
  GpuResources();
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  // The vertex array of a mesh with its instance attributes (locations
  // 3..11) switched to per-instance; null for an empty mesh.
  const GpuMesh* Mesh(const std::shared_ptr<const engine::Mesh>& mesh);
  // A texture for an image; a bad image logs once and reads as white.
  // `mipmaps`: for 3D surfaces seen at a distance.
  unsigned Texture(const std::shared_ptr<const Image>& image, bool mipmaps);
  unsigned whiteTexture() const { return white_; }
  // Samplers: clamped or repeating, smooth or nearest, with mipmaps for repeat.
  unsigned Sampler(bool repeat, bool smooth) const { return samplers_[(repeat ? 2 : 0) + (smooth ? 1 : 0)]; }
  // Drops the copies of meshes and images that no longer exist.
  void Collect();

  std::size_t meshCount() const { return meshes_.size(); }
  std::size_t textureCount() const { return textures_.size(); }
  int uploadsThisFrame = 0;

 private:
  struct MeshEntry {
    std::weak_ptr<const engine::Mesh> source;
    std::uint32_t version = 0;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::weak_ptr<const Image> source;
    std::uint32_t version = 0;
    unsigned id = 0;
    bool mipmaps = false;
    bool bad = false;
  };
  void Upload(MeshEntry& e, const engine::Mesh& m);
  void UploadExtras(MeshEntry& e, const engine::Mesh& m);
  void Upload(TextureEntry& e, const Image& img, bool mipmaps);
  static void Free(MeshEntry& e);

  std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Image*, TextureEntry> textures_;
  unsigned white_ = 0;
  unsigned samplers_[4] = {};
};

}  // namespace engine
