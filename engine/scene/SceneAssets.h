#pragma once
// The engine system that reads the game's data files: the project file, scene
// files (one per build index) and object templates, instantiated at run time.
// It owns the type registry the files are read with. Faults are logged as
// "FILE: OBJECT PATH: what is wrong"; a refused file makes nothing and the
// game goes on.
//
//   auto* assets = engine.AddSystem(std::make_unique<engine::SceneAssets>(dir));
//   engine::RegisterCoreTypes(assets->types());   // and every module's types
//   assets->LoadProjectSettings();
//   engine.scenes().Register(3, "Barrio", engine::SceneFileBuilder("scenes/Barrio.json"));
//   ...
//   GameObject* stone = engine::Instantiate(piedraPrefab, nullptr, muzzle->position(), muzzle->rotation());

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/ParsedFileCache.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

inline constexpr const char* kProjectFile = "project.json";

class SceneAssets final : public EngineSystem {
 public:
  explicit SceneAssets(std::string assetsDir);
  const char* systemName() const override { return "SceneAssets"; }
  void LeaveDataToExit() override;

  TypeRegistry& types() { return types_; }
  const TypeRegistry& types() const { return types_; }
  const std::string& assetsDir() const { return assetsDir_; }
  // The full path of a file named relative to the assets folder.
  std::string PathOf(const std::string& relative) const;

  // Reads project.json and applies its layers and tags. False (faults
  // logged) when it is missing or damaged; the built-in ones apply then.
  bool LoadProjectSettings();

  // Loads a scene file into the active scene. False (faults logged) when the
  // file was refused; nothing is made then. The parsed file is kept for the
  // next load while the file stays unchanged.
  bool LoadScene(const std::string& relativePath);

  // A new copy of a template: its root under `parent` (nullptr: a root of the
  // active scene), at the template's own local pose, or at a world position
  // and rotation. nullptr (faults logged once) when the template is missing
  // or damaged.
  GameObject* Instantiate(const TemplateRef& ref, Transform* parent = nullptr);
  GameObject* Instantiate(const TemplateRef& ref, Transform* parent, const Vec3& position, const Quat& rotation);

  // Templates are read once; this makes the next instantiation read them again.
  void ClearTemplateCache() { templates_.clear(); }

 private:
  GameObject* InstantiateAt(const TemplateRef& ref, Transform* parent, const Pose* pose);

  struct CachedTemplate {
    bool usable = false;
    Json doc;
  };
  std::string assetsDir_;
  TypeRegistry types_;
  std::map<std::string, CachedTemplate> templates_;
  ParsedFileCache sceneFiles_;
};

// The same for game code, through the running engine's SceneAssets.
GameObject* Instantiate(const TemplateRef& ref, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& ref, Transform* parent, const Vec3& position, const Quat& rotation);

// A scene builder that loads a scene file through the engine's SceneAssets.
SceneManager::Builder SceneFileBuilder(std::string relativePath);

}  // namespace engine
