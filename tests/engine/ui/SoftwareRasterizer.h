#pragma once
// Draws DrawList2Ds on the CPU into an Image, as the renderer would on the
// GPU (alpha blending, textures sampled bilinearly, clip rectangles), so
// UI tests can look at pixels and save screenshots without a GPU.

#include "engine/core/DrawList2D.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Image.h"
#include "engine/core/Screen.h"

namespace engine::testing {

void Fill(Image& target, const Color& color);
void Rasterize(const DrawList2D& list, Image& target);
// Every submitted list, in ascending sort order.
void RasterizeScreen(const Screen& screen, Image& target);

// Stands in for the renderer: every frame it draws what was submitted to
// the screen into `image` (the screen's size), over `clearColor`.
class CpuScreen final : public EngineSystem {
 public:
  explicit CpuScreen(Engine& engine) : engine_(engine) {}
  const char* systemName() const override { return "CpuScreen"; }
  void Render() override {
    const Screen& screen = engine_.screen();
    if (image.width != screen.width || image.height != screen.height) image = Image(screen.width, screen.height);
    Fill(image, clearColor);
    lastSubmitted = int(screen.submitted().size());
    RasterizeScreen(screen, image);
  }
  Image image;
  Color clearColor{0.08f, 0.09f, 0.14f, 1};
  int lastSubmitted = 0;

 private:
  Engine& engine_;
};

// Helpers for looking at the result.
Color PixelAt(const Image& image, int x, int y);
// Pixels in the rectangle whose colour is within `tolerance` of `color`.
int CountPixels(const Image& image, const Rect2D& area, const Color& color, float tolerance);

}  // namespace engine::testing
