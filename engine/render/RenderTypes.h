#pragma once
// The render components as scene files author them: Camera, MeshFilter,
// MeshRenderer (with its Material), Light, ParticleEmitter and
// SceneRenderSettings, and the enums and records they use.

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types);

}  // namespace engine
