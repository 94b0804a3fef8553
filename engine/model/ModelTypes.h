#pragma once
// The model module's scene-file types and its installation: the model
// library, and the hooks through which animators take their clips and mesh
// colliders their triangles from model files.

#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

class Engine;
class ModelLibrary;

void RegisterModelTypes(TypeRegistry& types);
// Adds the library (reading from assetsDir) and points the animation system
// and the physics world (when there is one) at it.
ModelLibrary* InstallModels(Engine& engine, const std::string& assetsDir);

}  // namespace engine
