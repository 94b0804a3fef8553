/*
 * Draws a frame with OpenGL: it flattens the enabled renderers into items_, draws the cameras from
 * lowest to highest depth, enlarges the result if it was drawn small, and puts the 2D lists on
 * top. For each camera the items are culled, given a detail level, sorted into batches of equal
 * state and drawn instanced. Index lists refer to items_, so it must not change while they are in
 * use. Lighting for the current camera sits in litCamera_, and litEpoch_ tells each shader variant
 * when to read it again. Init must succeed before any drawing, with the GL context current.
 */
#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Display.h"
#include "engine/render/Frustum.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SkinnedMesh.h"

namespace engine {
namespace {

// The last emission float carries the receive-shadows flag. UploadInstances writes this layout and
// BindInstanceAttributes describes it to GL, at float offsets 0, 16, 25 and 29, so the two must
// change together. One instance is 132 bytes.
constexpr int kInstanceFloats = 33;  // model 16, normal matrix 9, colour 4, emission 4
// Each light of a view owns one bit of an item's 8-bit light mask, so a higher limit needs a wider
// mask.
constexpr int kMaxPointLights = 8;

// Display colour to linear light, the inverse of the shaders' encoding (gamma 2).
Vec3 Linear(const Color& c) {
  // Half brightness, 0.5, becomes 0.25. Alpha is coverage, not light, and is left to the caller.
  return {c.r * c.r, c.g * c.g, c.b * c.b};
}

}  // namespace

GLRenderer::GLRenderer(Engine& engine, TextureLibrary& textures) : engine_(engine), textures_(textures) {}

// Issues GL deletes, so the context that Init ran in must be current.
GLRenderer::~GLRenderer() {
  resources_.reset();
  unsigned vaos[] = {emptyVao_, particleVao_, lineVao_, vao2d_};
  glDeleteVertexArrays(4, vaos);
  unsigned bufs[] = {instanceVbo_, particleVbo_, lineVbo_, vbo2d_, ibo2d_, bonesUbo_};
  glDeleteBuffers(6, bufs);
  if (fragmentQuery_) glDeleteQueries(1, &fragmentQuery_);
  scene_.Destroy();
  for (ShadowMap* m : {&shadowMap_, &staticShadowMap_}) {
    if (m->fbo) glDeleteFramebuffers(1, &m->fbo);
    if (m->tex) glDeleteTextures(1, &m->tex);
  }
}

namespace {

std::string WithSkinning(const char* vertexSource) {
  // Still and skinned programs share this source; the SKINNED define passed to Build tells them
  // apart.
  return std::string(shaders::kSkinningSource) + vertexSource;
}

// Skinned programs read their bones from block binding 0.
void BindBonesBlock(const ShaderProgram& program) {
  const unsigned block = glGetUniformBlockIndex(program.id(), "Bones");
  // A program that reads no bones has no such active block, so the lookup fails harmlessly and
  // there is nothing to bind.
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program.id(), block, 0);
}

}  // namespace

bool GLRenderer::Init() {
  const std::string depthVertex = WithSkinning(shaders::kDepthVertex);
  bool ok = depth_.Build("depth", depthVertex.c_str(), shaders::kDepthFragment) &&
            depthSkinned_.Build("depth skinned", depthVertex.c_str(), shaders::kDepthFragment, "#define SKINNED\n") &&
            sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) &&
            particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment) &&
            line_.Build("line", shaders::kLineVertex, shaders::kLineFragment) &&
            flat2d_.Build("2d", shaders::k2DVertex, shaders::k2DFragment) &&
            upscale_.Build("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment);
  // Leaves before resources_ exists, so a renderer whose Init failed must not be asked to draw.
  if (!ok) return false;
  resources_ = std::make_unique<GpuResources>();
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  BindBonesBlock(depthSkinned_);
  glGenBuffers(1, &bonesUbo_);
  glBindBuffer(GL_UNIFORM_BUFFER, bonesUbo_);
  // Room for the largest skeleton is reserved once; UploadBones then overwrites the front of it,
  // so a palette may hold at most kMaxSkinBones matrices.
  glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(kMaxSkinBones * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, bonesUbo_);
  // Meshes without vertex colours read this constant instead.
  glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  for (unsigned loc = 0; loc < 2; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(loc * 4 * sizeof(float)));
    // Two vec4s make up a particle, 32 bytes. The divisor advances them once per instance, so the
    // corners of one particle share them.
    glVertexAttribDivisor(loc, 1);
  }

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  // A line vertex is three floats of position and four of colour, 28 bytes.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

  glGenVertexArrays(1, &vao2d_);
  glGenBuffers(1, &vbo2d_);
  glGenBuffers(1, &ibo2d_);
  glBindVertexArray(vao2d_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
  // The element buffer binding is stored in the vertex array, so it has to be made while vao2d_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo2d_);
  const auto stride = GLsizei(sizeof(Vertex2D));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);

  flat2d_.Use();
  flat2d_.Set("uTexture", 0);
  upscale_.Use();
  upscale_.Set("uScene", 0);
  // GL holds an error until it is read, so one check here stands for the calls above; an unread
  // error from before Init would fail it too.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    Log::Error("Render", Str("OpenGL error 0x", std::hex, err, " while setting up the renderer"));
    return false;
  }
  return true;
}

// Rebuilds the draw list from the enabled renderers that have a non-empty mesh. Items keep raw
// pointers to the renderer and its material, so they must not outlive the frame.
void GLRenderer::GatherItems() {
  items_.clear();
  bones_.clear();
  std::vector<Mat4> palette;
  for (MeshRenderer* r : engine_.FindObjectsOfType<MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    MeshFilter* f = r->GetComponent<MeshFilter>();
    if (!f || !f->mesh() || f->mesh()->indices.empty()) continue;
    const Material* m = &r->material;
    // Filled by position: the values must follow the order of Item's members.
    Item it{
        r, f->mesh(), m, nullptr, r->transform()->localToWorldMatrix(), {}, Layers::MaskOf(r->gameObject()->layer()),
        {}};
    if (f->mesh()->skinned()) {
      // Bones in world space: the model matrix stays identity.
      const SkinnedMesh* skin = r->GetComponent<SkinnedMesh>();
      // A skin that cannot give its matrices is left out of the frame. On success its bounds are
      // used as they are, without the node's transform.
      if (!skin || !skin->ComputeMatrices(palette, it.bounds)) continue;
      it.model = Mat4(1.0f);
      // The offset of this skin's first matrix in bones_: after a first skin of 40 bones the
      // second starts at 40. A negative value marks an item without a skin.
      it.skin = int(bones_.size());
      it.boneCount = int(palette.size());
      bones_.insert(bones_.end(), palette.begin(), palette.end());
    } else {
      it.bounds = f->mesh()->bounds().Transformed(it.model);
    }
    // An image set directly on the material wins over a texture name.
    it.texture = m->image ? m->image : m->texture.empty() ? nullptr : textures_.Get(m->texture);
    // The flag makes the item a candidate for hiding others, where its model matrix alone
    // describes the box, and puts its batch after the other opaque ones.
    it.box = f->primitive == PrimitiveType::Box && it.skin < 0;
    it.full = it.mesh;
    // Shadows use the coarsest level whatever the camera picks. The full mesh is kept apart
    // because ChooseLevel overwrites it.mesh.
    it.shadow = it.mesh->levels.empty() ? it.mesh : it.mesh->levels.back().mesh;
    // The blend mode takes the two lowest bits, so its values must stay below 4. Blend value 1
    // with unlit and fogged gives 1 + 4 + 32 = 37.
    int flags = int(m->blend) | (m->unlit ? 4 : 0) | (m->doubleSided ? 8 : 0) | (m->worldSpaceUV ? 16 : 0) |
                (m->fogged ? 32 : 0);
    // Items with equal keys can share one instanced draw, so whatever is set as a uniform or as GL
    // state per batch must be in here. Colour, emission and shadow receiving are absent because
    // they travel per instance. The skin offset keeps skinned objects apart, since a draw sees one
    // palette.
    it.key = {f->mesh().get(),    it.texture.get(), flags,  m->textureScale.x, m->textureScale.y, m->textureOffset.x,
              m->textureOffset.y, m->alphaCutoff,   it.skin};
    items_.push_back(std::move(it));
  }
}

// Swaps in the mesh that suits the item's size on screen. It changes the batch key, so it must run
// before items are sorted into batches. The last choice is kept on the renderer, because items are
// rebuilt each frame, and is handed to PickLevel as the starting point; cameras drawing the same
// object share it.
void GLRenderer::ChooseLevel(Item& it, const CameraView& v, const QualityLevel& quality) const {
  const std::vector<MeshLevel>& levels = it.full->levels;
  if (levels.empty()) return;
  // A skinned mesh is sized by where its bones are; a still one by its whole node.
  const Bounds sized = it.skin >= 0 ? it.bounds : it.full->levelBounds.Transformed(it.model);
  const float bias = quality.levelBias * (it.skin >= 0 ? quality.skinnedLevelBias : 1.0f);
  int& drawn = it.renderer->drawnLevel;
  drawn = PickLevel(ScreenShare(sized, v.position, v.proj) * bias, levels, drawn);
  // Level 0 is the full mesh and level n is entry n - 1: a choice of 2 draws levels[1].
  it.mesh = drawn == 0 ? it.full : levels[std::size_t(drawn - 1)].mesh;
  std::get<0>(it.key) = it.mesh.get();
}

// Copies one skin's matrices to the start of the shared buffer, so the shader counts bones from 0
// for every skin. The item must have a skin, and the upload has to come right before its draw
// because the next skin overwrites it.
void GLRenderer::UploadBones(const Item& item) {
  glBindBuffer(GL_UNIFORM_BUFFER, bonesUbo_);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(std::size_t(item.boneCount) * sizeof(Mat4)),
                  &bones_[std::size_t(item.skin)][0][0]);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, bonesUbo_);
}

void GLRenderer::GatherLights(FrameLights& lights) const {
  // Starting below zero lets even a black light become the sun, and equal power keeps the first
  // one found. A white light of intensity 1 has power 3 and beats (0.5, 0.5, 0.25) at intensity 2,
  // which has 2.5.
  float best = -1;
  for (Light* l : engine_.FindObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
    if (l->type == LightType::Directional) {
      float power = l->intensity * (l->color.r + l->color.g + l->color.b);
      if (power > best) {
        best = power;
        lights.sun = l;
      }
    } else if (l->range > 0) {
      lights.points.push_back(l);
    }
  }
}

// Writes instances in the order given, so position s in the order is instance s in the buffer and
// a batch is one unbroken run. For shadows only the model matrix is written; the other 17 floats
// are not meaningful then and the depth pass must not read them.
void GLRenderer::UploadInstances(const std::vector<int>& order, bool forShadow) {
  instanceData_.resize(order.size() * kInstanceFloats);
  float* out = instanceData_.data();
  for (int idx : order) {
    const Item& it = items_[std::size_t(idx)];
    const float* m = &it.model[0][0];
    std::copy(m, m + 16, out);
    if (!forShadow) {
      // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
      // halves the normal's x instead of doubling it.
      glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
      const float* nm = &n[0][0];
      std::copy(nm, nm + 9, out + 16);
      Vec3 c = Linear(it.material->color), e = Linear(it.material->emission);
      float* col = out + 25;
      col[0] = c.x, col[1] = c.y, col[2] = c.z, col[3] = it.material->color.a;
      col[4] = e.x, col[5] = e.y, col[6] = e.z, col[7] = it.renderer->receiveShadows ? 1.0f : 0.0f;
    }
    out += kInstanceFloats;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Giving the buffer fresh storage lets the driver keep the old contents for draws still in
  // flight instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
}

// Points the vertex array's instance attributes at the first instance of a batch and leaves it
// bound for the draw. Enabling the attributes and setting their divisors is not done here and must
// already hold for the vertex array. A batch starting at instance 10 begins at byte 1320.
void GLRenderer::BindInstanceAttributes(unsigned vao, std::size_t firstInstance) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const auto stride = GLsizei(kInstanceFloats * sizeof(float));
  const std::size_t base = firstInstance * kInstanceFloats * sizeof(float);
  auto at = [&](std::size_t floats) { return reinterpret_cast<void*>(base + floats * sizeof(float)); };
  // An attribute holds at most four floats, so a matrix takes one location per column: 3 to 6 for
  // the model, 7 to 9 for the normals.
  for (unsigned c = 0; c < 4; ++c) glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
  for (unsigned c = 0; c < 3; ++c) glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(25));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(29));
}

void GLRenderer::DrawFrame(Display& display, const RenderSettings& settings, const QualityLevel& quality,
                           const DebugLines* lines, const std::vector<const DrawList2D*>& lists,
                           RenderCounters& counters) {
  // A window of size zero counts as one pixel, which keeps targets and ratios valid.
  const int W = std::max(1, display.width()), H = std::max(1, display.height());
  const float scale = math::Clamp(quality.resolutionScale, 0.25f, 1.0f);
  // A 1920 by 1080 display at scale 0.5 draws its scene at 960 by 540; the 2D lists still use the
  // full size, so text stays sharp.
  int sw = std::max(1, int(std::lround(float(W) * scale))), sh = std::max(1, int(std::lround(float(H) * scale)));
  unsigned target = display.framebuffer();
  bool scaled = sw != W || sh != H;
  if (scaled && !scene_.Resize(sw, sh)) {
    Log::Warning("Render", Str("cannot make a ", sw, "x", sh, " scene target; drawing at full size"));
    scaled = false;
  }
  if (!scaled) sw = W, sh = H;
  if (scaled) target = scene_.fbo;
  counters.sceneWidth = sw;
  counters.sceneHeight = sh;

  GatherItems();
  FrameLights lights;
  GatherLights(lights);
  std::vector<Camera*> cameras;
  for (Camera* c : engine_.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // Cameras of equal depth keep the order they were found in, so the later one ends on top, in
  // agreement with Camera::Active.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // Cameras under one that paints every pixel would be drawn for nothing.
  for (std::size_t i = cameras.size(); i-- > 1;)
    if (CoversTarget(*cameras[i])) {
      // With three cameras and the middle one covering the target, i is 1 and the lowest is
      // dropped. Index 0 is not tested, as nothing lies below it.
      cameras.erase(cameras.begin(), cameras.begin() + std::ptrdiff_t(i));
      break;
    }

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Triangles that turn clockwise on screen are front faces; DrawCamera culls the others.
  glFrontFace(GL_CW);
  // glClear obeys both the scissor box and the depth mask, so both are reset before anything is
  // cleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, sw, sh);
  // Black where no camera draws; a first camera that fills the view with
  // its clear or its sky spares the extra pass.
  if (cameras.empty() || !CoversTarget(*cameras.front())) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  BeginFragmentCount(counters);
  for (Camera* c : cameras) DrawCamera(*c, target, sw, sh, settings, quality, lights, lines, counters);
  // The count spans what the cameras draw, not the enlarging pass or the 2D lists. countFragments
  // must not change between the begin and this end.
  if (countFragments) glEndQuery(GL_SAMPLES_PASSED);
  counters.cameras = int(cameras.size());

  glBindFramebuffer(GL_FRAMEBUFFER, display.framebuffer());
  if (scaled) {
    // Every pixel is written: no clear, no depth.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, W, H);
    upscale_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    // With no sampler object bound, the scene texture's own filter settings apply.
    glBindSampler(0, 0);
    glBindVertexArray(emptyVao_);
    // One triangle covers the whole view. Its vertices come from the shader without any buffer,
    // but a vertex array must still be bound.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }
  Draw2D(W, H, lists, counters);
  items_.clear();  // renderers may be gone by the next frame
}

// Reports the count of an earlier frame and opens the query for this one, because asking for a
// result at once would stall until the GPU had finished. When counting is switched off, a pending
// result is still collected and then replaced by -1.
void GLRenderer::BeginFragmentCount(RenderCounters& counters) {
  if (fragmentQueryPending_) {
    // The last frame has been waited for since: its count is ready.
    GLuint64 passed = 0;
    glGetQueryObjectui64v(fragmentQuery_, GL_QUERY_RESULT, &passed);
    lastFragments_ = static_cast<long long>(passed);
    fragmentQueryPending_ = false;
  }
  if (!countFragments) lastFragments_ = -1;
  counters.fragments = lastFragments_;
  if (!countFragments) return;
  if (!fragmentQuery_) glGenQueries(1, &fragmentQuery_);
  glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery_);
  fragmentQueryPending_ = true;
}

bool GLRenderer::CoversTarget(const Camera& c) {
  const ViewportRect& r = c.rect;
  // DrawCamera clamps the rectangle to the target, so one that overhangs counts as whole: x -0.5
  // with width 1.5 covers it, x 0 with width 0.5 does not.
  const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1;
  // Skybox counts even with the sky switched off, since it then clears to a colour. The other two
  // modes keep what lies below.
  return whole && (c.clearFlags == CameraClear::SolidColor || c.clearFlags == CameraClear::Skybox);
}

// Batches of equal keys, near to far within each batch and batches by their
// nearest member, so that the depth test spares a software rasteriser the
// shading of most hidden pixels. Opaque boxes come after everything else:
// they are walls, floors and the dark boxes inside dressed walls, which are
// long enough to count as near while the surfaces in front of them are not.
std::vector<int> GLRenderer::FrontToBackBatches(std::vector<int> order, const std::vector<float>& dist) const {
  auto d = [&](int i) { return dist[std::size_t(i)]; };
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    if (!SameBatch(a, b)) {
      const Item& ia = items_[std::size_t(a)];
      const Item& ib = items_[std::size_t(b)];
      // Items alike in everything but the lights that reach them are split, because the lights are
      // uniforms of the draw.
      return ia.key != ib.key ? ia.key < ib.key : ia.lights < ib.lights;
    }
    // Puts the nearest member first, which the ordering of batches below relies on.
    return d(a) < d(b);
  });
  std::vector<std::pair<std::size_t, std::size_t>> batches;  // [first, end)
  for (std::size_t s = 0; s < order.size();) {
    std::size_t e = s + 1;
    while (e < order.size() && SameBatch(order[e], order[s])) ++e;
    batches.emplace_back(s, e);
    s = e;
  }
  auto boxes = [&](const auto& batch) { return items_[std::size_t(order[batch.first])].box; };
  std::stable_sort(batches.begin(), batches.end(), [&](const auto& a, const auto& b) {
    if (boxes(a) != boxes(b)) return boxes(b);
    // If one batch has members at 2 and 9 and another a member at 5, the order drawn is 2, 9, 5:
    // batches stay whole at the price of a perfect depth order.
    return d(order[a.first]) < d(order[b.first]);
  });
  std::vector<int> out;
  out.reserve(order.size());
  for (const auto& [s, e] : batches)
    out.insert(out.end(), order.begin() + std::ptrdiff_t(s), order.begin() + std::ptrdiff_t(e));
  return out;
}

// Draws the scene as one camera sees it into its part of the target. The order of steps matters:
// the lights are chosen before items get their light masks, occluders are rasterised before items
// are tested against them, and levels are picked before batches are formed. Item masks, meshes and
// keys are left as this camera set them.
void GLRenderer::DrawCamera(Camera& camera, unsigned target, int targetW, int targetH, const RenderSettings& settings,
                            const QualityLevel& quality, const FrameLights& lights, const DebugLines* lines,
                            RenderCounters& counters) {
  CameraView v{};
  v.camera = &camera;
  const ViewportRect& r = camera.rect;
  float rx = math::Clamp01(r.x), ry = math::Clamp01(r.y);
  float rw = math::Clamp(r.width, 0.0f, 1.0f - rx), rh = math::Clamp(r.height, 0.0f, 1.0f - ry);
  v.x = int(std::lround(rx * float(targetW)));
  // Edges are rounded, not sizes, so neighbouring views meet without a gap: on 101 pixels two
  // halves get 0 to 51 and 51 to 101.
  v.w = int(std::lround((rx + rw) * float(targetW))) - v.x;
  int top = int(std::lround(ry * float(targetH)));
  int bottom = int(std::lround((ry + rh) * float(targetH)));
  // GL counts rows from the bottom. The top quarter of a target 100 high has top 0 and bottom 25,
  // so it starts at row 75.
  v.y = targetH - bottom;
  v.h = bottom - top;
  // Also guards the aspect ratio below against division by zero.
  if (v.w <= 0 || v.h <= 0) return;
  v.view = camera.worldToCameraMatrix();
  v.proj = camera.projectionMatrix(float(v.w) / float(v.h));
  v.viewProj = v.proj * v.view;
  v.position = camera.transform()->position();
  v.forward = camera.transform()->forward();
  v.frustum = FrustumOf(v.viewProj);

  // Shadows first: they draw into their own target.
  Mat4 shadowMatrix(1.0f);
  float texelWorld = 0;
  unsigned shadowTexture = 0;
  // The cheap conditions come first, so the shadow pass runs only for a sun that casts shadows at
  // a quality that has them. If it fails, the camera draws without shadows.
  bool shadows = lights.sun && lights.sun->shadows && quality.shadowMapSize > 0 &&
                 RenderShadowMap(v, *lights.sun, settings, quality, shadowMatrix, texelWorld, shadowTexture, counters);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(v.x, v.y, v.w, v.h);
  glScissor(v.x, v.y, v.w, v.h);
  // The viewport does not limit glClear; the scissor box does, and keeps this camera from wiping
  // its neighbours.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  bool sky = false;
  switch (camera.clearFlags) {
    case CameraClear::Skybox:
      if (settings.skybox) {
        sky = true;
        // Colour need not be cleared: DrawSky later fills the pixels that nothing opaque covered.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      }
      [[fallthrough]];
    case CameraClear::SolidColor: {
      Color bg = camera.clearFlags == CameraClear::Skybox && settings.fog ? settings.fogColor : camera.backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
  }

  // Per-camera lighting, given to each shader variant when it is first used.
  LitCamera& lc = litCamera_;
  lc = {};
  // A new number makes every variant out of date, so each takes the new camera's values at its
  // next use.
  ++litEpoch_;
  lc.viewProj = v.viewProj;
  lc.position = v.position;
  lc.forward = v.forward;
  const float amb = std::max(0.0f, settings.ambientIntensity);
  lc.ambientSky = Linear(settings.ambientSkyColor) * amb;
  bool flat = settings.ambientMode == AmbientMode::Flat;
  lc.ambientEquator = flat ? lc.ambientSky : Linear(settings.ambientEquatorColor) * amb;
  lc.ambientGround = flat ? lc.ambientSky : Linear(settings.ambientGroundColor) * amb;
  if (lights.sun) {
    // Negated, so it points towards the sun.
    lc.sunDirection = -lights.sun->transform()->forward();
    lc.sunColor = Linear(lights.sun->color) * lights.sun->intensity;
    lc.shadowStrength = math::Clamp01(lights.sun->shadowStrength);
  }
  lc.shadowMode = shadows ? (quality.softShadows ? 2 : 1) : 0;
  if (shadows) {
    lc.shadowMatrix = shadowMatrix;
    // The bias follows the size of a shadow texel in the world, so coarser maps get more: 0.02
    // units give 0.03.
    lc.shadowNormalBias = texelWorld * 1.5f;
    lc.shadowTexel = Vec2(1.0f / float(shadowMap_.size));
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 is where UseLit points uShadowMap.
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  // The nearest point lights that can reach the view.
  std::vector<std::pair<float, const Light*>> near;
  for (const Light* l : lights.points)
    if (SphereInside(v.frustum, l->transform()->position(), l->range))
      near.emplace_back(glm::distance(l->transform()->position(), v.position) - l->range, l);
  // Sorted by the distance to the edge of the light's reach, negative inside it. A light 10 away
  // with range 8 scores 2 and comes before one 5 away with range 1, which scores 4. Lights past
  // the limit are dropped from the far end.
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  lc.pointCount = std::min({int(near.size()), quality.maxPointLights, kMaxPointLights});
  for (int i = 0; i < lc.pointCount; ++i) {
    const Light* l = near[std::size_t(i)].second;
    lc.pointPosRange[i] = Vec4(l->transform()->position(), l->range);
    lc.pointColor[i] = Linear(l->color) * l->intensity;
  }
  lc.fogRange = Vec2(settings.fogStartDistance, settings.fogEndDistance);
  // Which of those lights reach each object: a pixel pays for every light
  // its draw is given, so each draw gets only the lights that touch it.
  for (Item& it : items_) {
    // Bit i means slot i of this camera's light list, so masks from the previous camera are
    // worthless.
    it.lights = 0;
    for (int i = 0; i < lc.pointCount; ++i) {
      Vec3 c = Vec3(lc.pointPosRange[i]);
      // The point of the box closest to the light, or the light itself when it is inside. For a
      // box from x 0 to 2 and a light level with it at x 5 with range 4, the gap is 3 and 9 <= 16,
      // so it is lit.
      Vec3 nearest = glm::clamp(c, it.bounds.min(), it.bounds.max());
      float r = lc.pointPosRange[i].w;
      if (glm::length2(nearest - c) <= r * r) it.lights |= std::uint8_t(1u << i);
    }
  }

  // Opaque boxes in view (walls, floors, ceilings) hide what lies wholly behind them.
  occlusion_.Begin(v.viewProj, camera.nearClipPlane, v.w, v.h);
  // Blended and cut-out boxes are left out because things behind them show through.
  for (const Item& it : items_)
    if (it.box && it.material->blend == BlendMode::Opaque && it.material->alphaCutoff <= 0 &&
        (camera.cullingMask & it.layerBit) && Intersects(v.frustum, it.bounds))
      occlusion_.AddBox(it.model);
  // Must follow the last AddBox and come before the first Hidden test.
  occlusion_.Rasterise();

  // Visible items: opaque by batch, then see-through back to front.
  std::vector<int> opaque, transparent;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!(camera.cullingMask & it.layerBit) || !Intersects(v.frustum, it.bounds)) {
      ++counters.culled;
      continue;
    }
    // Hidden items count in both counters, so culled includes occluded.
    if (occlusion_.Hidden(it.bounds)) {
      ++counters.culled;
      ++counters.occluded;
      continue;
    }
    (it.material->blend == BlendMode::Opaque ? opaque : transparent).push_back(int(i));
  }
  // Has to precede the sorting below, since a new level changes the item's batch key.
  for (int i : opaque) ChooseLevel(items_[std::size_t(i)], v, quality);
  for (int i : transparent) ChooseLevel(items_[std::size_t(i)], v, quality);
  // Indexed by item, not by place in the draw order. Distances run along the view direction, so
  // they match depth and not the straight line to the eye.
  std::vector<float> dist(items_.size(), 0.0f);
  for (int i : opaque) dist[std::size_t(i)] = glm::dot(items_[std::size_t(i)].bounds.center - v.position, v.forward);
  for (int i : transparent)
    dist[std::size_t(i)] = glm::dot(items_[std::size_t(i)].bounds.center - v.position, v.forward);
  opaque = FrontToBackBatches(opaque, dist);
  // Blending needs the farthest first, so nothing is regrouped here; DrawItems still merges
  // neighbours that happen to match.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [&](int a, int b) { return dist[std::size_t(a)] > dist[std::size_t(b)]; });

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawItems(opaque, false, settings, counters);
  // The sky after the opaque surfaces, behind them: only the pixels they
  // left uncovered pay for it.
  if (sky) DrawSky(v, settings, lights);
  DrawParticles(v, settings, counters);
  DrawItems(transparent, true, settings, counters);
  if (lines && !lines->lines().empty()) DrawLines(v, *lines, counters);
  glDisable(GL_BLEND);
  // The next camera's depth clear would do nothing with depth writes left off.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::DrawSky(const CameraView& v, const RenderSettings& settings, const FrameLights& lights) {
  sky_.Use();
  Mat4 rotation = v.view;
  // Drops the camera's movement and keeps its turning, so the sky stays infinitely far away.
  rotation[3] = Vec4(0, 0, 0, 1);
  sky_.Set("uInvViewProj", glm::inverse(v.proj * rotation));
  // Sky colours go to the shader as display colours, unlike the sun's, which is made linear below.
  auto display = [](const Color& c) { return Vec3(c.r, c.g, c.b); };
  sky_.Set("uTop", display(settings.skyTopColor));
  sky_.Set("uHorizon", display(settings.skyHorizonColor));
  sky_.Set("uBottom", display(settings.skyBottomColor));
  if (lights.sun) {
    sky_.Set("uSunDirection", -lights.sun->transform()->forward());
    sky_.Set("uSunColor", Linear(lights.sun->color) * lights.sun->intensity);
  } else {
    // With a black sun the direction does not matter, so it is not set.
    sky_.Set("uSunColor", Vec3(0));
  }
  glDisable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);  // at the far plane: only where nothing was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Maps an item to the number of the shader variant that draws it. PrepareVariants and DrawItems
// both go through here, so what is built ahead is what drawing asks for.
int GLRenderer::LitFlags(const Item& item, const RenderSettings& settings, int shadowMode, int lightCount) {
  const Material& m = *item.material;
  int flags = 0;
  // World-space coordinates matter only with a texture; without one the bit would merely split
  // variants.
  if (item.texture) flags |= kLitTextured | (m.worldSpaceUV ? kLitWorldUV : 0);
  if (settings.fog && m.fogged) flags |= kLitFog;
  if (item.skin >= 0) flags |= kLitSkinned;
  if (m.alphaCutoff > 0) flags |= kLitAlphaTest;
  // Unlit items carry no light or shadow bits, so one variant serves them under any lighting.
  if (m.unlit) return flags | kLitUnlit;
  // The number of lights is compiled in: a loop of known length unrolls.
  if (lightCount > 0) flags |= kLitPointLights | (lightCount << kLitLightCountShift);
  if (shadowMode == 1) flags |= kLitHardShadows;
  if (shadowMode == 2) flags |= kLitSoftShadows;
  return flags;
}

// Builds ahead the lit variants the present scene can ask for, so that they do not compile in the
// middle of play. It goes by the fog and quality settings passed in; after a change, missing
// variants are built at first use. The result counts distinct variants, including any that failed
// to build.
int GLRenderer::PrepareVariants(const RenderSettings& settings, const QualityLevel& quality) {
  GatherItems();
  FrameLights lights;
  GatherLights(lights);
  const int shadowMode =
      lights.sun && lights.sun->shadows && quality.shadowMapSize > 0 ? (quality.softShadows ? 2 : 1) : 0;
  // Any object may come to be reached by any number of the lights a view
  // can hold, as the camera moves among them.
  const int maxLights = std::min({int(lights.points.size()), quality.maxPointLights, kMaxPointLights});
  std::vector<int> wanted;
  for (const Item& it : items_)
    for (int n = 0; n <= (it.material->unlit ? 0 : maxLights); ++n)
      wanted.push_back(LitFlags(it, settings, shadowMode, n));
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  // The camera values this uploads may be stale, which does no harm: DrawCamera raises the epoch
  // before it draws.
  for (int flags : wanted) UseLit(flags);
  // The coarser levels upload now as well, not when an object first moves away.
  for (const Item& it : items_)
    for (const MeshLevel& level : it.full->levels) resources_->Mesh(level.mesh);
  items_.clear();
  bones_.clear();
  return int(wanted.size());
}

// Returns the program for a set of flags, in use and up to date for the current camera, building
// it on first request. A failed build is remembered and gives null from then on, so it is not
// tried again every frame.
ShaderProgram* GLRenderer::UseLit(int flags) {
  LitVariant& var = litVariants_[flags];
  if (var.failed) return nullptr;
  if (!var.program) {
    std::string defines;
    if (flags & kLitTextured) defines += "#define TEXTURED\n";
    if (flags & kLitUnlit) defines += "#define UNLIT\n";
    if (flags & kLitSkinned) defines += "#define SKINNED\n";
    if (flags & kLitAlphaTest) defines += "#define ALPHA_TEST\n";
    if (flags & kLitWorldUV) defines += "#define WORLD_UV\n";
    if (flags & kLitFog) defines += "#define FOG\n";
    // The light count sits in four bits above the shift: a stored 3 becomes POINT_LIGHTS 3, which
    // must equal the number SetPointLights uploads.
    if (flags & kLitPointLights) defines += Str("#define POINT_LIGHTS ", (flags >> kLitLightCountShift) & 15, "\n");
    defines += Str("#define SHADOWS ", flags & kLitSoftShadows ? 2 : flags & kLitHardShadows ? 1 : 0, "\n");
    var.program = std::make_unique<ShaderProgram>();
    const std::string vertex = WithSkinning(shaders::kLitVertex);
    if (!var.program->Build(Str("lit variant ", flags), vertex.c_str(), shaders::kLitFragment, defines)) {
      var.failed = true;
      var.program.reset();
      return nullptr;
    }
    var.program->Use();
    // Texture units stay with the program, so they are set once, after Use.
    var.program->Set("uTexture", 0);
    var.program->Set("uShadowMap", 1);
    BindBonesBlock(*var.program);
  }
  ShaderProgram& p = *var.program;
  p.Use();
  // Camera values are sent once per camera and variant, however many batches use it.
  if (var.epoch != litEpoch_) {
    var.epoch = litEpoch_;
    const LitCamera& lc = litCamera_;
    p.Set("uViewProj", lc.viewProj);
    p.Set("uCameraPos", lc.position);
    p.Set("uCameraForward", lc.forward);
    p.Set("uAmbientSky", lc.ambientSky);
    p.Set("uAmbientEquator", lc.ambientEquator);
    p.Set("uAmbientGround", lc.ambientGround);
    p.Set("uSunDirection", lc.sunDirection);
    p.Set("uSunColor", lc.sunColor);
    p.Set("uShadowStrength", lc.shadowStrength);
    p.Set("uShadowMatrix", lc.shadowMatrix);
    p.Set("uShadowNormalBias", lc.shadowNormalBias);
    p.Set("uShadowTexel", lc.shadowTexel);
    p.Set("uFogRange", lc.fogRange);
  }
  return &p;
}

// Packs the lights named in the mask to the front of the shader's arrays: mask 101 in binary puts
// lights 0 and 2 in slots 0 and 1. The program must be in use, and the mask must have at least one
// bit set.
void GLRenderer::SetPointLights(ShaderProgram& p, std::uint8_t mask) {
  Vec4 posRange[kMaxPointLights];
  Vec3 color[kMaxPointLights];
  int n = 0;
  for (int i = 0; i < litCamera_.pointCount; ++i)
    if (mask & (1u << i)) {
      posRange[n] = litCamera_.pointPosRange[i];
      color[n] = litCamera_.pointColor[i];
      ++n;
    }
  glUniform4fv(p.Uniform("uPointPosRange"), n, &posRange[0].x);
  glUniform3fv(p.Uniform("uPointColor"), n, &color[0].x);
}

// Draws runs of matching neighbours as single instanced calls. Items that can be merged must
// already be adjacent in the order, as no sorting is done here.
void GLRenderer::DrawItems(const std::vector<int>& order, bool transparent, const RenderSettings& settings,
                           RenderCounters& counters) {
  if (order.empty()) return;
  UploadInstances(order, false);
  const LitCamera& lc = litCamera_;
  for (std::size_t s = 0; s < order.size();) {
    const Item& first = items_[std::size_t(order[s])];
    std::size_t e = s + 1;
    while (e < order.size() && SameBatch(order[e], order[s])) ++e;
    const Material& m = *first.material;
    const GpuMesh* g = resources_->Mesh(first.mesh);
    const int flags = LitFlags(first, settings, lc.shadowMode, std::popcount(first.lights));
    // Without a mesh or a program the batch is skipped and the rest still draw.
    ShaderProgram* p = g ? UseLit(flags) : nullptr;
    if (p) {
      if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, m.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces test depth but do not write it, so they cannot hide others drawn
        // after them.
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      if (m.doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      if (first.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources_->Texture(first.texture, true));
        glBindSampler(0, resources_->Sampler(true, first.texture->smooth));
        p->Set("uUVTransform", Vec4(m.textureScale, m.textureOffset));
      }
      if (flags & kLitPointLights) SetPointLights(*p, first.lights);
      if (flags & kLitAlphaTest) p->Set("uAlphaCutoff", m.alphaCutoff);
      // The first item's bones are enough, because the skin offset in the key keeps two skins out
      // of one batch.
      if (flags & kLitSkinned) UploadBones(first);
      // Added light fades out in fog rather than turning fog-coloured.
      if (flags & kLitFog) p->Set("uFogColor", m.blend == BlendMode::Additive ? Vec3(0) : Linear(settings.fogColor));
      BindInstanceAttributes(g->vao, s);
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(e - s));
      ++counters.drawCalls;
      counters.instances += int(e - s);
      // A mesh of 36 indices drawn 5 times adds 12 * 5 = 60.
      counters.triangles += g->indexCount / 3 * int(e - s);
    }
    s = e;
  }
  // A bound sampler overrides a texture's own filtering, so it must not leak into later draws on
  // this unit.
  glBindSampler(0, 0);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine
