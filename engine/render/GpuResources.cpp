/*
 * Uploads meshes and images to GL when they are first asked for and hands back the same copy until
 * the source changes. Mesh() and Texture() look up an entry by the source's address, check by
 * ownership that it still belongs to that object, compare versions, and call the matching Upload
 * when either differs. An image that cannot be used is replaced by the shared white texture.
 * Collect() frees the entries whose source is gone and restarts the upload count, which so runs
 * from one Collect() to the next. A GL context must be current for uploads and for freeing.
 */
#include "engine/render/GpuResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The next level of a mipmap chain: each texel the mean of the 2 x 2 above
// it. Made here rather than by glGenerateMipmap, which a software
// rasteriser runs as a draw per level (compiling its shader on first use).
std::vector<std::uint8_t> HalfSize(const std::uint8_t* src, int w, int h, int& outW, int& outH) {
  // An odd last row or column is left out: a width of 5 gives 2, made from columns 0 to 3. A side
  // of 1 stays 1, and the clamps below then read the same texel twice instead of running past the
  // edge.
  outW = std::max(1, w / 2);
  outH = std::max(1, h / 2);
  std::vector<std::uint8_t> out(std::size_t(outW) * std::size_t(outH) * 4);
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      const auto at = [&](int px, int py, int c) {
        return int(src[(std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4 + std::size_t(c)]);
      };
      for (int c = 0; c < 4; ++c)
        out[(std::size_t(y) * std::size_t(outW) + std::size_t(x)) * 4 + std::size_t(c)] =
            std::uint8_t((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
    }
  return out;
}

// Compares ownership, not addresses: the weak reference keeps its control block from being reused,
// so a new object at an old address differs. An entry just made holds an empty reference, which
// counts as expired and so never matches.
bool SameSource(const std::weak_ptr<const void>& held, const std::shared_ptr<const void>& now) {
  return !held.owner_before(now) && !now.owner_before(held) && !held.expired();
}

}  // namespace

GpuResources::GpuResources() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenSamplers(4, samplers_);
  // Bit 1 of the index is repeat and bit 0 is smooth, the layout Sampler() reads: 3 is repeating
  // and smooth, 0 clamped and nearest.
  for (int i = 0; i < 4; ++i) {
    bool repeat = i >= 2, smooth = (i & 1) != 0;
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    GLint minFilter =
        smooth ? (repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : (repeat ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, minFilter);
  }
}

GpuResources::~GpuResources() {
  for (auto& [key, e] : meshes_) Free(e);
  for (auto& [key, e] : textures_)
    if (e.id) glDeleteTextures(1, &e.id);
  glDeleteTextures(1, &white_);
  glDeleteSamplers(4, samplers_);
}

void GpuResources::Free(MeshEntry& e) {
  if (e.gpu.vao) glDeleteVertexArrays(1, &e.gpu.vao);
  if (e.gpu.vbo) glDeleteBuffers(1, &e.gpu.vbo);
  if (e.gpu.ibo) glDeleteBuffers(1, &e.gpu.ibo);
  if (e.gpu.extraVbo) glDeleteBuffers(1, &e.gpu.extraVbo);
  e.gpu = {};
}

void GpuResources::Upload(MeshEntry& e, const engine::Mesh& m) {
  ++uploadsThisFrame;
  if (!e.gpu.vao) {
    glGenVertexArrays(1, &e.gpu.vao);
    glGenBuffers(1, &e.gpu.vbo);
    glGenBuffers(1, &e.gpu.ibo);
    // The vertex array records the index buffer bound while it is current, and each attribute
    // pointer takes the array buffer bound at that moment, so both buffers are bound before the
    // pointers are set.
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Enabled and stepping once per instance, but without pointers: whoever draws must point them
    // at instance data first.
    for (unsigned loc = 3; loc <= 11; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  } else {
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  UploadExtras(e, m);
  glBindVertexArray(0);
  e.gpu.indexCount = int(m.indices.size());
  e.version = m.version;
}

void GpuResources::UploadExtras(MeshEntry& e, const engine::Mesh& m) {
  // One buffer of [colour bytes][bone bytes][weights], each block tightly packed.
  const bool colors = m.hasColors();
  const bool skinned = m.skinned() && m.boneWeights.size() == m.vertices.size();
  e.gpu.colors = colors;
  e.gpu.skinned = skinned;
  // An earlier upload may have switched these attributes on; left on, they would go on reading
  // data that no longer belongs to the mesh.
  if (!colors) glDisableVertexAttribArray(kColorAttribute);
  if (!skinned) {
    glDisableVertexAttribArray(kBoneIndexAttribute);
    glDisableVertexAttribArray(kBoneWeightAttribute);
  }
  if (!colors && !skinned) return;
  const std::size_t n = m.vertices.size();
  // With 100 vertices and both extras, colours fill bytes 0 to 399, bones 400 to 799 and weights
  // 800 to 2399. An absent block has size 0, so bones start at 0 in a mesh without colours.
  const std::size_t colorBytes = colors ? n * 4 : 0, boneBytes = skinned ? n * 4 : 0;
  const std::size_t weightBytes = skinned ? n * sizeof(Vec4) : 0;
  if (!e.gpu.extraVbo) glGenBuffers(1, &e.gpu.extraVbo);
  glBindBuffer(GL_ARRAY_BUFFER, e.gpu.extraVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colorBytes + boneBytes + weightBytes), nullptr, GL_STATIC_DRAW);
  if (colors) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(colorBytes), m.colors.data());
    glEnableVertexAttribArray(kColorAttribute);
    // Normalised, so byte 255 reaches the shader as 1.0; the bone bytes below are not, and index 7
    // arrives as 7.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4, nullptr);
  }
  if (skinned) {
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(colorBytes), GLsizeiptr(boneBytes), m.boneIndices.data());
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(colorBytes + boneBytes), GLsizeiptr(weightBytes), m.boneWeights.data());
    glEnableVertexAttribArray(kBoneIndexAttribute);
    glVertexAttribPointer(kBoneIndexAttribute, 4, GL_UNSIGNED_BYTE, GL_FALSE, 4, reinterpret_cast<void*>(colorBytes));
    glEnableVertexAttribArray(kBoneWeightAttribute);
    glVertexAttribPointer(kBoneWeightAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4),
                          reinterpret_cast<void*>(colorBytes + boneBytes));
  }
  glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
}

// The pointer stays good while other meshes are added, as the map does not move its elements, but
// not past the Collect() that drops this mesh.
const GpuMesh* GpuResources::Mesh(const std::shared_ptr<const engine::Mesh>& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
  MeshEntry& e = meshes_[mesh.get()];
  if (!SameSource(e.source, mesh)) {
    e.source = mesh;
    e.version = mesh->version + 1;  // force the upload
  }
  if (e.version != mesh->version || !e.gpu.vao) Upload(e, *mesh);
  return &e.gpu;
}

void GpuResources::Upload(TextureEntry& e, const Image& img, bool mipmaps) {
  ++uploadsThisFrame;
  // Stored before the checks, so a bad image is not tried again at every call but waits for a new
  // version.
  e.version = img.version;
  e.mipmaps = mipmaps;
  std::string why;
  if (!img.Unpack(why)) Log::Error("Render", Str("image '", img.name, "' cannot be decoded: ", why));
  if (img.width <= 0 || img.height <= 0 || img.pixels.size() != std::size_t(img.width) * std::size_t(img.height) * 4) {
    if (!e.bad)
      Log::Error("Render", Str("image '", img.name, "' is ", img.width, "x", img.height, " with ", img.pixels.size(),
                               " bytes of pixels, not RGBA of that size; drawn as white"));
    e.bad = true;
    return;
  }
  e.bad = false;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  int level = 0;
  if (mipmaps) {
    std::vector<std::uint8_t> above = img.pixels;
    // Halves until both sides are 1: 8x2 goes to 4x1, 2x1 and 1x1, ending at level 3.
    for (int w = img.width, h = img.height; w > 1 || h > 1;) {
      int nw = 0, nh = 0;
      std::vector<std::uint8_t> next = HalfSize(above.data(), w, h, nw, nh);
      glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
      above = std::move(next);
      w = nw, h = nh;
    }
  }
  // Tells GL where the chain ends. Without mipmaps this is 0, which keeps the texture complete
  // under the mipmapped repeat samplers and hides levels left from an earlier upload.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

unsigned GpuResources::Texture(const std::shared_ptr<const Image>& image, bool mipmaps) {
  if (!image) return white_;
  TextureEntry& e = textures_[image.get()];
  bool fresh = !SameSource(e.source, image);
  if (fresh) {
    e.source = image;
    e.bad = false;
  }
  // Mipmaps, once asked for, are kept: one texture serves callers with and without them, and
  // alternating between the two uploads nothing.
  if (fresh || e.version != image->version || (mipmaps && !e.mipmaps)) Upload(e, *image, mipmaps || e.mipmaps);
  return e.bad || !e.id ? white_ : e.id;
}

void GpuResources::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  uploadsThisFrame = 0;
}

}  // namespace engine
