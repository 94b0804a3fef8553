/*
 * Instantiates the template on waking, keeps a handle to the copy and marks it as generated. An
 * empty reference or a failed instantiation is logged and leaves spawned() null.
 */
#include "game/util/TemplateSpawner.h"

#include "engine/core/Transform.h"
#include "engine/scene/SceneAssets.h"

namespace velorin {

void TemplateSpawner::Reflect(engine::TypeBuilder<TemplateSpawner>& t) {
  t.Field("prefab", &TemplateSpawner::prefab).Field("asChild", &TemplateSpawner::asChild);
}

void TemplateSpawner::Awake() {
  if (prefab.empty()) {
    LogWarning("TemplateSpawner sin plantilla");
    return;
  }
  // As a child, the copy takes the spawner's position and rotation.
  spawned_ = asChild ? engine::Instantiate(prefab, transform(), transform()->position(), transform()->rotation())
                     : engine::Instantiate(prefab);
  if (!spawned_)
    LogError(prefab.path + ": the template could not be made");
  else
    spawned_->generated = true;
}

void RegisterTemplateSpawnerTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<TemplateSpawner>("TemplateSpawner");
}

}  // namespace velorin
