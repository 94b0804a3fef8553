#pragma once
// A scene's look, authored in its file: fog, ambient light and sky. When it
// is enabled (the scene has loaded) it becomes the renderer's settings;
// gameplay code changes the renderer's settings from there on
// (RenderSystem::settings). A scene without one keeps the look it found.

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class SceneRenderSettings final : public Component, public RenderSettings {
 public:
  const char* typeName() const override { return "SceneRenderSettings"; }

  void Apply();
  void OnEnable() override { Apply(); }
};

}  // namespace engine
