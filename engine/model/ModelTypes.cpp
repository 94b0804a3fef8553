/*
 * Makes the model component known to scene files and connects the model library to animation and
 * physics. Both hooks load through the library's cache, so a file already read for a renderer is
 * reused. They signal failure by returning false with the reason in `error`.
 */
#include "engine/model/ModelTypes.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/model/ModelLibrary.h"
#include "engine/model/ModelRenderer.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void RegisterModelTypes(TypeRegistry& types) {
  types.RegisterComponent<ModelRenderer>("ModelRenderer", [](TypeBuilder<ModelRenderer>& t) {
    t.Field("model", &ModelRenderer::model)
        .Field("castShadows", &ModelRenderer::castShadows, true)
        .Field("receiveShadows", &ModelRenderer::receiveShadows, true);
  });
}

ModelLibrary* InstallModels(Engine& engine, const std::string& assetsDir) {
  ModelLibrary* library = ModelLibrary::Of(engine);
  // A library already installed keeps its own folder and assetsDir is ignored; the hooks are set
  // again either way.
  if (!library) library = engine.AddSystem(std::make_unique<ModelLibrary>(assetsDir));
  // The hook holds a bare pointer, so it must not be called once the library is gone.
  AnimationSystem::Of(engine).SetClipSource([library](AnimationClip& clip, std::string& error) {
    ModelPtr model = library->Load(clip.model, error);
    if (!model) return false;
    const AnimationClip* take = model->FindClip(clip.takeName());
    if (!take) {
      error = "the file has no animation '" + clip.takeName() + "'";
      return false;
    }
    // Shares the keys instead of copying them; the clip's events and curves stay as they are.
    clip.tracks = take->tracks;
    return true;
  });
  if (PhysicsWorld* physics = PhysicsWorld::Of(engine))
    physics->meshSource = [library](const std::string& path, const std::string& node, std::vector<Vec3>& vertices,
                                    std::vector<std::uint32_t>& triangles, std::string& error) {
      ModelPtr model = library->Load(path, error);
      if (!model) return false;
      // CollectTriangles takes -1 as the whole model, so a failed lookup, also -1, has to be
      // refused before the call.
      const int index = node.empty() ? -1 : model->FindNode(node);
      if (!node.empty() && index < 0) {
        error = "the file has no node '" + node + "'";
        return false;
      }
      return model->CollectTriangles(index, false, vertices, triangles, error);
    };
  return library;
}

}  // namespace engine
