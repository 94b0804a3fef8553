#pragma once
// Reads a scene or template document into prepared objects: every object,
// component and field checked, components made (but attached to nothing),
// references matched to their ids. Nothing touches the engine until the whole
// file has passed, so a refused file leaves no trace.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/JsonText.h"

namespace engine {

enum class DocumentKind { Scene, Template };
const char* DocumentKindName(DocumentKind kind);

inline constexpr int kSceneFormatVersion = 1;

struct PreparedComponent {
  const TypeInfo* info = nullptr;
  std::unique_ptr<Component> instance;
  std::int64_t id = 0;  // 0: none
};

struct PreparedObject {
  std::string name;
  std::string path;  // names from the root, joined by '/'
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  std::int64_t id = 0;  // 0: none
  int parent = -1;      // index in PreparedDocument::objects
  std::vector<PreparedComponent> components;
};

struct PreparedDocument {
  DocumentKind kind = DocumentKind::Scene;
  std::vector<PreparedObject> objects;  // file order: every parent before its children
  std::vector<PendingRef> refs;         // all resolved
  std::vector<std::string> termKeys;    // every term key the fields hold
};

class SceneReader {
 public:
  // assetsDir: where referenced templates must exist; empty skips that check.
  SceneReader(const TypeRegistry& types, std::string assetsDir);

  // The prepared document, or nullopt when there was any fault (all of them
  // are in `faults`).
  std::optional<PreparedDocument> Read(const Json& doc, DocumentKind kind, FaultList& faults) const;

 private:
  struct State;
  void ReadObject(const Json& j, int parent, const std::string& parentPath, std::size_t index, int depth,
                  State& s) const;
  void ReadComponent(const Json& j, int object, std::size_t index, State& s) const;
  void ResolveRefs(State& s) const;

  const TypeRegistry& types_;
  std::string assetsDir_;
};

}  // namespace engine
