#pragma once
// Saves live objects as a scene or template file in the loader's format:
// only what differs from a new object or component is written, fields in
// registration order, ids only on what a reference points at. Loading the
// text again gives the same objects; writing those gives the same text.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Fault.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

struct WriteResult {
  std::string text;
  // What could not be saved as it is (unregistered components, references
  // to objects outside the saved ones, unnamed layers); the text is still usable.
  std::vector<Fault> warnings;
};

class SceneWriter {
 public:
  explicit SceneWriter(const TypeRegistry& types);

  // `file` names the output in warnings; `hints` keeps ids from a load.
  WriteResult WriteScene(const std::vector<GameObject*>& roots, const std::string& file = "(scene)",
                         const IdHints* hints = nullptr) const;
  WriteResult WriteTemplate(GameObject* root, const std::string& file = "(template)",
                            const IdHints* hints = nullptr) const;

  Json SceneJson(const std::vector<GameObject*>& roots, FaultList& warnings, const IdHints* hints) const;
  Json TemplateJson(GameObject* root, FaultList& warnings, const IdHints* hints) const;

 private:
  struct Ids;
  Json ObjectJson(GameObject* o, const std::string& parentPath, Ids& ids, FaultList& warnings) const;
  void CollectIds(GameObject* root, Ids& ids) const;

  const TypeRegistry& types_;
};

}  // namespace engine
