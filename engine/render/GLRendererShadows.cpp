// The sun's shadow map of GLRenderer: a static layer of the casters that
// keep still, drawn only when they or the light's view change, and the
// moving casters drawn over a copy of it each frame.

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
bool GLRenderer::EnsureShadowMap(ShadowMap& map, int size) {
  if (map.fbo && map.size == size) return true;
  if (!map.fbo) {
    glGenFramebuffers(1, &map.fbo);
    glGenTextures(1, &map.tex);
  }
  glBindTexture(GL_TEXTURE_2D, map.tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.tex, 0);
  glDrawBuffers(0, nullptr);
  glReadBuffer(GL_NONE);
  map.size = size;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GLRenderer::DrawShadowCasters(const std::vector<int>& casters, RenderCounters& counters) {
  if (casters.empty()) return;
  auto casterGroup = [&](int i) {
    const Item& it = items_[std::size_t(i)];
    return std::tuple(it.material->doubleSided, it.shadow.get(), it.skin);
  };
  std::vector<int> order = casters;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return casterGroup(a) < casterGroup(b); });
  UploadInstances(order, true);
  bool skinnedProgram = false;
  depth_.Use();
  for (std::size_t s = 0; s < order.size();) {
    std::size_t e = s;
    const auto group = casterGroup(order[s]);
    while (e < order.size() && casterGroup(order[e]) == group) ++e;
    const Item& first = items_[std::size_t(order[s])];
    if (const GpuMesh* g = resources_->Mesh(first.shadow)) {
      // A sheet seen from both sides casts whichever side faces the sun.
      if (first.material->doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      const bool skinned = first.skin >= 0;
      if (skinned != skinnedProgram) (skinned ? depthSkinned_ : depth_).Use();
      skinnedProgram = skinned;
      if (skinned) UploadBones(first);
      BindInstanceAttributes(g->vao, s);
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(e - s));
      ++counters.drawCalls;
      counters.triangles += g->indexCount / 3 * int(e - s);
    }
    s = e;
  }
  counters.shadowCasters += int(order.size());
}

GLRenderer::TexelRect GLRenderer::TexelsCovered(const std::vector<int>& casters, const Mat4& lightViewProj,
                                                int size) const {
  Vec2 lo(1e30f), hi(-1e30f);
  for (int i : casters) {
    const Bounds& b = items_[std::size_t(i)].bounds;
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner = b.center + b.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const Vec2 p = Vec2(lightViewProj * Vec4(corner, 1)) * 0.5f + 0.5f;  // orthographic: w is 1
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  // A few texels more for the polygon offset and the filter's reach.
  const auto texelAt = [&](float t, int pad) { return std::clamp(int(std::floor(t * float(size))) + pad, 0, size); };
  TexelRect r{texelAt(lo.x, -2), texelAt(lo.y, -2), texelAt(hi.x, 3), texelAt(hi.y, 3)};
  return r.empty() ? TexelRect{} : r;
}

bool GLRenderer::RenderShadowMap(const CameraView& v, const Light& sun, const RenderSettings& settings,
                                 const QualityLevel& quality, Mat4& shadowMatrix, float& texelWorld, unsigned& texture,
                                 RenderCounters& counters) {
  const int size = quality.shadowMapSize;
  const bool remade = staticShadowMap_.size != size;
  if (!EnsureShadowMap(staticShadowMap_, size) || !EnsureShadowMap(shadowMap_, size)) {
    Log::Warning("Render", Str("cannot make a ", size, " shadow map; drawing without shadows"));
    return false;
  }
  if (remade) shadowCache_.Invalidate();
  // A sphere around the part of the view that gets shadows, so the map
  // neither swims nor changes size as the camera turns.
  float nearPlane = std::max(v.camera->nearClipPlane, 1e-3f);
  float farPlane = std::min(v.camera->farClipPlane, std::max(settings.shadowDistance, nearPlane + 1.0f));
  Mat4 slice = glm::perspectiveLH_NO(glm::radians(math::Clamp(v.camera->fieldOfView, 1.0f, 179.0f)),
                                     float(v.w) / float(v.h), nearPlane, farPlane);
  Mat4 inv = glm::inverse(slice * v.view);
  Vec3 corners[8];
  Vec3 center(0);
  for (int i = 0; i < 8; ++i) {
    Vec4 p = inv * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
    corners[i] = Vec3(p) / p.w;
    center += corners[i] / 8.0f;
  }
  float viewRadius = 0;
  for (const Vec3& c : corners) viewRadius = std::max(viewRadius, glm::distance(c, center));
  viewRadius = std::ceil(viewRadius * 2.0f) / 2.0f;
  // The map's centre moves in whole steps of an eighth of the view's
  // radius, and the map is that much wider, so the static layer is drawn
  // again every few metres the camera travels rather than every texel.
  const float roughStep = viewRadius / 8.0f;
  const float radius = viewRadius + 1.5f * roughStep;
  const float texel = 2 * radius / float(size);
  const float step = std::max(texel, std::round(roughStep / texel) * texel);

  Vec3 dir = math::Normalized(sun.transform()->forward());
  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 lightView = glm::lookAtLH(Vec3(0), dir, up);
  Vec3 c = Vec3(lightView * Vec4(center, 1));
  c = glm::floor(c / step) * step;
  const float behind = 80.0f;  // casters between the light and the view, outside it
  Mat4 lightProj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - step - behind,
                                   c.z + radius + step);
  Mat4 lightViewProj = lightProj * lightView;
  Frustum lf = FrustumOf(lightViewProj);

  std::vector<ShadowCasterCache::Caster> all, inMap;
  std::vector<int> itemOf;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!it.renderer->castShadows || it.material->blend != BlendMode::Opaque) continue;
    ShadowCasterCache::Caster caster{it.renderer, it.shadow.get(), it.model, it.skin >= 0};
    all.push_back(caster);
    if ((v.camera->cullingMask & it.layerBit) && Intersects(lf, it.bounds)) {
      inMap.push_back(caster);
      itemOf.push_back(int(i));
    }
  }
  shadowCache_.Track(all);
  std::vector<int> statics, movers;
  const bool redraw = shadowCache_.Split(lightViewProj, size, inMap, statics, movers);
  for (int& i : statics) i = itemOf[std::size_t(i)];
  for (int& i : movers) i = itemOf[std::size_t(i)];

  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, size, size);
  depthSkinned_.Use();
  depthSkinned_.Set("uViewProj", lightViewProj);
  depth_.Use();
  depth_.Set("uViewProj", lightViewProj);
  // The faces towards the sun, as the eye would see them from there: a
  // caster's back faces would lie flush with the walls that meet it inside
  // a room, and the bias would let a strip of sun through every such corner.
  // The biases keep the lit fronts from shadowing themselves.
  auto beginCasters = [] {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
  };
  if (redraw) {
    glBindFramebuffer(GL_FRAMEBUFFER, staticShadowMap_.fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    beginCasters();
    DrawShadowCasters(statics, counters);
    ++counters.shadowRedraws;
  }
  texture = staticShadowMap_.tex;
  // The working map equals the static layer except where movers were drawn
  // into it: only that part, and where they are now, is copied back.
  if (redraw) shadowMapDirty_ = {0, 0, size, size};
  if (!movers.empty()) {
    const TexelRect now = TexelsCovered(movers, lightViewProj, size);
    const TexelRect restore = shadowMapDirty_.Union(now);
    if (!restore.empty()) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, staticShadowMap_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap_.fbo);
      glBlitFramebuffer(restore.x0, restore.y0, restore.x1, restore.y1, restore.x0, restore.y0, restore.x1, restore.y1,
                        GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.fbo);
    beginCasters();
    DrawShadowCasters(movers, counters);
    shadowMapDirty_ = now;
    texture = shadowMap_.tex;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);

  const Mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
  shadowMatrix = bias * lightViewProj;
  texelWorld = texel;
  return true;
}

}  // namespace engine
