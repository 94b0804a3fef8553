#include "engine/render/GpuResources.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/core/Log.h"

namespace engine {
namespace {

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
  if (!colors) glDisableVertexAttribArray(kColorAttribute);
  if (!skinned) {
    glDisableVertexAttribArray(kBoneIndexAttribute);
    glDisableVertexAttribArray(kBoneWeightAttribute);
  }
  if (!colors && !skinned) return;
  const std::size_t n = m.vertices.size();
  const std::size_t colorBytes = colors ? n * 4 : 0, boneBytes = skinned ? n * 4 : 0;
  const std::size_t weightBytes = skinned ? n * sizeof(Vec4) : 0;
  if (!e.gpu.extraVbo) glGenBuffers(1, &e.gpu.extraVbo);
  glBindBuffer(GL_ARRAY_BUFFER, e.gpu.extraVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colorBytes + boneBytes + weightBytes), nullptr, GL_STATIC_DRAW);
  if (colors) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(colorBytes), m.colors.data());
    glEnableVertexAttribArray(kColorAttribute);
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
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? 1000 : 0);
}

unsigned GpuResources::Texture(const std::shared_ptr<const Image>& image, bool mipmaps) {
  if (!image) return white_;
  TextureEntry& e = textures_[image.get()];
  bool fresh = !SameSource(e.source, image);
  if (fresh) {
    e.source = image;
    e.bad = false;
  }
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
