#pragma once
// The OpenGL side of the renderer: draws one frame of the engine's scene
// (every enabled camera in depth order, with shadows, sky, fog, particles
// and debug lines), then the 2D lists, into a display. Used only by
// RenderSystem; needs the display's context to be current.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/core/Image.h"
#include "engine/core/Layers.h"
#include "engine/render/Frustum.h"
#include "engine/render/GLShader.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Mesh.h"
#include "engine/render/OcclusionCuller.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShadowCasterCache.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

class Engine;
class Camera;
class Display;
class DebugLines;
class Light;
class MeshRenderer;
class ParticleEmitter;
struct Material;

// What the last frame drew (for tests, the overlay and benchmarks).
struct RenderCounters {
  int sceneWidth = 0, sceneHeight = 0;  // the 3D view's pixels (the quality's resolution scale)
  int cameras = 0;
  int drawCalls = 0;
  int instances = 0;      // mesh instances drawn, all cameras
  int culled = 0;         // mesh instances left out by frustum, layer or occlusion
  int occluded = 0;       // of those, hidden behind boxes nearer the camera
  int shadowCasters = 0;  // casters drawn into the shadow map this frame
  int shadowRedraws = 0;  // times the static shadow layer was drawn again
  int triangles = 0;      // triangles submitted, shadow maps included
  int particles = 0;
  int lines = 0;
  int lists2D = 0;
  // Pixels of the 3D views that passed the depth test (each one shaded), in
  // the last frame whose count has come back; -1 while none is counted.
  long long fragments = -1;
};

class GLRenderer {
 public:
  GLRenderer(Engine& engine, TextureLibrary& textures);
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Compiles the shaders and makes the buffers; false (logged) on failure.
  bool Init();
  void DrawFrame(Display& display, const RenderSettings& settings, const QualityLevel& quality, const DebugLines* lines,
                 const std::vector<const DrawList2D*>& lists, RenderCounters& counters);
  // Compiles the lit variants the scene's objects can need at this quality,
  // so that a location's first frames compile nothing; the number of them.
  int PrepareVariants(const RenderSettings& settings, const QualityLevel& quality);
  // Waits until everything submitted is drawn.
  static void Finish();
  // The OpenGL renderer's own name (GL_RENDERER).
  static std::string RendererName();
  // The display's picture as it is now (row 0 at the top).
  bool ReadPixels(Display& display, Image& out);
  GpuResources& resources() { return *resources_; }
  const GpuResources& resources() const { return *resources_; }
  // Counts the pixels shaded (RenderCounters::fragments). The count of a
  // frame is read in the next one, so that counting does not wait for it.
  bool countFragments = false;

 private:
  struct Item {
    MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    const Material* material;
    std::shared_ptr<const Image> texture;  // the material's, resolved
    Mat4 model;
    Bounds bounds;
    LayerMask layerBit;
    // What can share one instanced draw: the mesh and every per-draw setting.
    // A skinned mesh has its own bones, so its `skin` (first bone in
    // bones_, else -1) keeps it out of every batch.
    std::tuple<const Mesh*, const Image*, int, float, float, float, float, float, int> key;
    std::uint8_t lights = 0;  // the camera's point lights that reach it
    int skin = -1;
    int boneCount = 0;
    bool box = false;                    // the closed unit cube: it can hide what is behind it
    std::shared_ptr<const Mesh> full;    // the filter's own mesh; `mesh` may be one of its levels
    std::shared_ptr<const Mesh> shadow;  // drawn into the shadow map: the coarsest level
  };
  bool SameBatch(int a, int b) const {
    const Item& ia = items_[std::size_t(a)];
    const Item& ib = items_[std::size_t(b)];
    return ia.key == ib.key && ia.lights == ib.lights;
  }
  struct CameraView {
    Camera* camera;
    Mat4 view, proj, viewProj;
    Vec3 position, forward;
    Frustum frustum;
    int x, y, w, h;  // viewport in target pixels, GL origin (bottom left)
  };
  struct FrameLights {
    const Light* sun = nullptr;
    std::vector<const Light*> points;
  };

  void GatherItems();
  // Draws the item's mesh at the level its size in this view asks for.
  void ChooseLevel(Item& item, const CameraView& view, const QualityLevel& quality) const;
  // The camera writes every pixel of the target (a full viewport that clears colour or draws the sky).
  static bool CoversTarget(const Camera& camera);
  void GatherLights(FrameLights& lights) const;
  void DrawCamera(Camera& camera, unsigned target, int targetW, int targetH, const RenderSettings& settings,
                  const QualityLevel& quality, const FrameLights& lights, const DebugLines* lines,
                  RenderCounters& counters);
  // Draws (or keeps) the sun's map for this view; `texture` is the one to sample.
  bool RenderShadowMap(const CameraView& view, const Light& sun, const RenderSettings& settings,
                       const QualityLevel& quality, Mat4& shadowMatrix, float& texelWorld, unsigned& texture,
                       RenderCounters& counters);
  void DrawShadowCasters(const std::vector<int>& casters, RenderCounters& counters);
  void DrawSky(const CameraView& view, const RenderSettings& settings, const FrameLights& lights);
  void DrawItems(const std::vector<int>& items, bool transparent, const RenderSettings& settings,
                 RenderCounters& counters);
  // The lit program with these features, made on first use, with this
  // camera's values set.
  ShaderProgram* UseLit(int flags);
  static int LitFlags(const Item& item, const RenderSettings& settings, int shadowMode, int lightCount);
  void SetPointLights(ShaderProgram& program, std::uint8_t mask);
  void DrawParticles(const CameraView& view, const RenderSettings& settings, RenderCounters& counters);
  void DrawLines(const CameraView& view, const DebugLines& lines, RenderCounters& counters);
  void Draw2D(int width, int height, const std::vector<const DrawList2D*>& lists, RenderCounters& counters);
  std::vector<int> FrontToBackBatches(std::vector<int> order, const std::vector<float>& dist) const;
  void BeginFragmentCount(RenderCounters& counters);
  void UploadInstances(const std::vector<int>& order, bool forShadow);
  void BindInstanceAttributes(unsigned vao, std::size_t firstInstance);
  // Fills the bone block with the item's bones.
  void UploadBones(const Item& item);
  struct ShadowMap {
    unsigned fbo = 0, tex = 0;
    int size = 0;
  };
  static bool EnsureShadowMap(ShadowMap& map, int size);
  // Texels [x0, x1) x [y0, y1) of a shadow map.
  struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    TexelRect Union(const TexelRect& o) const {
      if (empty()) return o;
      if (o.empty()) return *this;
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
  };
  TexelRect TexelsCovered(const std::vector<int>& casters, const Mat4& lightViewProj, int size) const;

  Engine& engine_;
  TextureLibrary& textures_;
  std::unique_ptr<GpuResources> resources_;
  enum LitFeature {
    kLitTextured = 1,
    kLitUnlit = 2,
    kLitWorldUV = 4,
    kLitFog = 8,
    kLitPointLights = 16,  // with the number of lights in the bits from kLitLightCountShift
    kLitHardShadows = 32,
    kLitSoftShadows = 64,
    kLitSkinned = 128,
    kLitAlphaTest = 256,
  };
  static constexpr int kLitLightCountShift = 10;
  struct LitVariant {
    std::unique_ptr<ShaderProgram> program;
    std::uint64_t epoch = 0;  // the camera whose values it holds
    bool failed = false;
  };
  // What every lit variant needs from the camera being drawn.
  struct LitCamera {
    Mat4 viewProj{1.0f}, shadowMatrix{1.0f};
    Vec3 position{0}, forward{0, 0, 1};
    Vec3 ambientSky{0}, ambientEquator{0}, ambientGround{0};
    Vec3 sunDirection{0, 1, 0}, sunColor{0};
    float shadowStrength = 0, shadowNormalBias = 0;
    Vec2 shadowTexel{0};
    int shadowMode = 0;
    int pointCount = 0;
    Vec4 pointPosRange[8] = {};
    Vec3 pointColor[8] = {};
    Vec2 fogRange{0, 1};
  };

  std::unordered_map<int, LitVariant> litVariants_;
  LitCamera litCamera_;
  std::uint64_t litEpoch_ = 0;
  ShaderProgram depth_, depthSkinned_, sky_, particle_, line_, flat2d_, upscale_;
  unsigned bonesUbo_ = 0;
  unsigned fragmentQuery_ = 0;  // begun in the last frame when it is still to be read
  bool fragmentQueryPending_ = false;
  long long lastFragments_ = -1;
  std::vector<Mat4> bones_;  // this frame's bone matrices of every skinned item
  unsigned emptyVao_ = 0;
  unsigned instanceVbo_ = 0;
  unsigned particleVao_ = 0, particleVbo_ = 0;
  unsigned lineVao_ = 0, lineVbo_ = 0;
  unsigned vao2d_ = 0, vbo2d_ = 0, ibo2d_ = 0;
  RenderTarget scene_;         // the 3D view below full resolution
  ShadowMap shadowMap_;        // the static layer with the moving casters on top
  ShadowMap staticShadowMap_;  // the casters that keep still, drawn when they or the light's view change
  ShadowCasterCache shadowCache_;
  TexelRect shadowMapDirty_;  // where the working map differs from the static layer

  std::vector<Item> items_;
  std::vector<float> instanceData_;
  OcclusionCuller occlusion_;
};

}  // namespace engine
