#pragma once
// Loads scene and template files into the engine. Loading is all or nothing:
// a file with any fault makes no objects, and every fault is reported as
// "FILE: OBJECT PATH: what is wrong".
//
// The objects of a file are made inactive, their components attached and
// every reference set; then each root is switched to its authored active
// state in file order, so Awake and OnEnable run root by root, depth first,
// with all references of the file already in place.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Fault.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/SceneReader.h"

namespace engine {

// The file ids of loaded objects and components, so that a writer saving them
// again keeps the same ids (and the diff stays small).
using IdHints = std::vector<std::pair<Handle<Tracked>, std::int64_t>>;

// Where a template's root goes, in world space.
struct Pose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

struct CheckResult {
  std::vector<Fault> faults;
  std::vector<std::string> termKeys;  // every term key the file uses
  bool ok() const { return faults.empty(); }
};

struct LoadResult {
  bool ok = false;
  std::vector<Fault> faults;
  std::vector<GameObject*> roots;  // the new roots; keep handles to them, not these pointers
  IdHints ids;
};

class SceneLoader {
 public:
  // assetsDir: where referenced templates are looked for; empty skips that check.
  explicit SceneLoader(const TypeRegistry& types, std::string assetsDir = {});

  // Checks a document without making anything. `file` names it in faults.
  CheckResult Check(const std::string& file, const std::string& text, DocumentKind kind) const;
  CheckResult CheckDocument(const std::string& file, const Json& doc, DocumentKind kind) const;

  // Loads a scene's objects into the engine's active scene.
  LoadResult LoadScene(Engine& engine, const std::string& file, const std::string& text) const;
  // Makes a template's objects: the root under `parent` (nullptr: a root of
  // the active scene), at `pose` in world space when given, else at the
  // template's own local pose.
  LoadResult LoadTemplate(Engine& engine, const std::string& file, const Json& doc, Transform* parent,
                          const Pose* pose) const;
  LoadResult Load(Engine& engine, const std::string& file, const Json& doc, DocumentKind kind, Transform* parent,
                  const Pose* pose) const;

 private:
  const TypeRegistry& types_;
  std::string assetsDir_;
};

}  // namespace engine
