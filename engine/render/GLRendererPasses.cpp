// The lighter passes of GLRenderer: particles, debug lines, the 2D lists and
// reading the picture back.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Display.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ParticleEmitter.h"

namespace engine {
namespace {
// Squaring undoes a gamma of 2, so 0.5 becomes 0.25 while 0 and 1 stay as they are. It is meant
// for colour channels; the callers pass alpha through unchanged.
float ToLinear(float c) {
  return c * c;
}  // the shaders' display encoding is gamma 2
}  // namespace

// Packs the particles of every visible emitter into one buffer, then issues one instanced draw per
// emitter, because blend mode and fog colour can differ between emitters.
void GLRenderer::DrawParticles(const CameraView& v, const RenderSettings& settings, RenderCounters& counters) {
  std::vector<std::pair<float, ParticleEmitter*>> emitters;
  for (ParticleEmitter* e : engine_.FindObjectsOfType<ParticleEmitter>())
    if (e->isActiveAndEnabled() && e->particleCount() > 0 &&
        (v.camera->cullingMask & Layers::MaskOf(e->gameObject()->layer())))
      emitters.emplace_back(glm::dot(e->transform()->position() - v.position, v.forward), e);
  if (emitters.empty()) return;
  // Farthest first, since alpha blending depends on order. The depth is that of the emitter's own
  // position along the view direction, so particles are not sorted against each other here. The
  // stable sort keeps emitters of equal depth in the order they were found.
  std::stable_sort(emitters.begin(), emitters.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<float> data;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // first particle, count per emitter
  for (const auto& [d, e] : emitters) {
    // Eight floats make one particle: position and size, then colour and alpha. With 24 floats
    // already stored, this emitter starts at particle 3.
    std::size_t first = data.size() / 8;
    for (const Particle& p : e->particles()) {
      Color c = e->ColorOf(p);
      data.insert(data.end(), {p.position.x, p.position.y, p.position.z, e->SizeOf(p), ToLinear(c.r), ToLinear(c.g),
                               ToLinear(c.b), c.a});
    }
    ranges.emplace_back(first, data.size() / 8 - first);
  }
  particle_.Use();
  particle_.Set("uViewProj", v.viewProj);
  particle_.Set("uView", v.view);
  particle_.Set("uRight", v.camera->transform()->right());
  particle_.Set("uUp", v.camera->transform()->up());
  particle_.Set("uFog", settings.fog ? 1 : 0);
  particle_.Set("uFogRange", Vec2(settings.fogStartDistance, settings.fogEndDistance));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Particles leave the depth buffer alone, otherwise a nearly transparent one could hide those
  // drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    const ParticleEmitter& e = *emitters[i].second;
    bool additive = e.blend == BlendMode::Additive;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Additive particles are summed onto the picture, so a coloured fog would brighten it; black
    // adds nothing.
    Vec3 fog = additive
                   ? Vec3(0)
                   : Vec3(ToLinear(settings.fogColor.r), ToLinear(settings.fogColor.g), ToLinear(settings.fogColor.b));
    particle_.Set("uFogColor", fog);
    const std::size_t stride = 8 * sizeof(float);
    // The instanced draw below takes no first instance, so the attribute pointers are moved to the
    // emitter's range instead. For first particle 3 the byte offsets are 96 and 112. The pointers
    // refer to the buffer bound to GL_ARRAY_BUFFER, so particleVbo_ must still be bound.
    for (unsigned loc = 0; loc < 2; ++loc)
      glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                            reinterpret_cast<void*>(ranges[i].first * stride + loc * 4 * sizeof(float)));
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, GLsizei(ranges[i].second));
    ++counters.drawCalls;
    counters.particles += int(ranges[i].second);
  }
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

// Each segment becomes two vertices of seven floats, position then RGBA, hence the 14 reserved per
// segment. Colours go in as stored, without ToLinear.
void GLRenderer::DrawLines(const CameraView& v, const DebugLines& lines, RenderCounters& counters) {
  std::vector<float> data;
  data.reserve(lines.lines().size() * 14);
  for (const DebugSegment& l : lines.lines()) {
    data.insert(data.end(), {l.a.x, l.a.y, l.a.z, l.c.r, l.c.g, l.c.b, l.c.a});
    data.insert(data.end(), {l.b.x, l.b.y, l.b.z, l.c.r, l.c.g, l.c.b, l.c.a});
  }
  line_.Use();
  line_.Set("uViewProj", v.viewProj);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_LINES, 0, GLsizei(lines.lines().size() * 2));
  glDepthMask(GL_TRUE);
  ++counters.drawCalls;
  counters.lines += int(lines.lines().size());
}

// Depth testing is off, so later lists and commands paint over earlier ones. The 3D state is put
// back at the end.
void GLRenderer::Draw2D(int width, int height, const std::vector<const DrawList2D*>& lists, RenderCounters& counters) {
  if (lists.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.75, where
  // the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  flat2d_.Use();
  flat2d_.Set("uScreen", Vec2(float(width), float(height)));
  glBindVertexArray(vao2d_);
  glActiveTexture(GL_TEXTURE0);
  for (const DrawList2D* list : lists) {
    if (!list || list->indices.empty() || list->vertices.empty()) continue;
    ++counters.lists2D;
    glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
    // Each list replaces the buffer contents, so a command's firstIndex counts from the start of
    // its own list.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->vertices.size() * sizeof(Vertex2D)), list->vertices.data(),
                 GL_STREAM_DRAW);
    // The vertex array object records the index buffer binding, so vao2d_ has to be bound by now.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo2d_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->indices.size() * sizeof(std::uint32_t)),
                 list->indices.data(), GL_STREAM_DRAW);
    for (const DrawCommand2D& c : list->commands) {
      // Skips commands reaching past the list's indices: first 90 with count 12 does not fit in
      // 100.
      if (c.indexCount == 0 || std::size_t(c.firstIndex) + c.indexCount > list->indices.size()) continue;
      if (c.clipped) {
        // Pixels, origin top left, to GL's bottom-left scissor box, kept on screen.
        int x0 = std::clamp(int(std::floor(c.clip.x)), 0, width);
        int y0 = std::clamp(int(std::floor(c.clip.y)), 0, height);
        // Rounding the far edges up and the near ones down keeps partly covered pixels: x 10.4
        // with width 5.2 spans 10 to 16.
        int x1 = std::clamp(int(std::ceil(c.clip.x + c.clip.width)), 0, width);
        int y1 = std::clamp(int(std::ceil(c.clip.y + c.clip.height)), 0, height);
        if (x1 <= x0 || y1 <= y0) continue;
        glEnable(GL_SCISSOR_TEST);
        // In a height of 600, rows 100 to 150 from the top start at 450 from the bottom.
        glScissor(x0, height - y1, x1 - x0, y1 - y0);
      } else {
        // A scissor box left by the previous command would otherwise cut this one too.
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, resources_->Texture(c.texture, false));
      glBindSampler(0, resources_->Sampler(false, c.texture ? c.texture->smooth : false));
      glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(std::size_t(c.firstIndex) * sizeof(std::uint32_t)));
      ++counters.drawCalls;
    }
  }
  // A bound sampler overrides the texture's own filtering and wrapping, so unit 0 is released for
  // later draws.
  glBindSampler(0, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

// On failure `out` is left untouched, as it is assigned only after the error check. The display's
// framebuffer stays bound for reading.
bool GLRenderer::ReadPixels(Display& display, Image& out) {
  const int w = display.width(), h = display.height();
  if (w <= 0 || h <= 0) return false;
  std::vector<std::uint8_t> raw(std::size_t(w) * std::size_t(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, display.framebuffer());
  glReadBuffer(display.readBuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out = Image(w, h);
  const std::size_t row = std::size_t(w) * 4;
  for (int y = 0; y < h; ++y)  // GL's rows start at the bottom
    std::copy_n(raw.data() + std::size_t(h - 1 - y) * row, row, out.pixels.data() + std::size_t(y) * row);
  for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // a screenshot is opaque
  return true;
}

void GLRenderer::Finish() {
  glFinish();
}

std::string GLRenderer::RendererName() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString can return null, from which a std::string must not be built.
  return name ? name : "";
}

}  // namespace engine
