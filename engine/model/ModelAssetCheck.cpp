/*
 * Checks model files first and then the scene and template JSON that refers to them, appending
 * faults to the caller's list and carrying on after each. The model pass loads each .glb found and
 * decodes its pictures. The reference pass walks the object tree of each document, searches
 * component fields at any depth for "model" strings, and tests the node or clip names beside them
 * against the loaded model. One ReferenceCheck serves all documents, so loaded models are shared
 * between them while the current file path changes with each.
 */
#include "engine/model/ModelAssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/model/GltfImport.h"
#include "engine/model/ModelLibrary.h"
#include "engine/scene/AssetPaths.h"
#include "engine/scene/JsonText.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Paths come back relative to assetsDir with forward slashes, such as "models/car.glb", which is
// the form the asset path helpers are given. A missing folder gives an empty list, not a fault.
// The extension must match exactly, including case.
std::vector<std::string> FilesUnder(const std::string& assetsDir, const std::string& folder, const std::string& ext) {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path root(assetsDir);
  if (!fs::is_directory(root / folder, ec)) return out;
  fs::recursive_directory_iterator it(root / folder, fs::directory_options::none, ec), end;
  for (; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ext)
      out.push_back(fs::relative(it->path(), root, ec).generic_string());
  // Directory iteration has no fixed order; sorting keeps the fault list in the same order from
  // run to run.
  std::sort(out.begin(), out.end());
  return out;
}

class ReferenceCheck {
 public:
  ReferenceCheck(const std::string& assetsDir, std::vector<Fault>& faults) : assetsDir_(assetsDir), faults_(faults) {}

  void File(const std::string& relative) {
    file_ = JoinAssetPath(assetsDir_, relative);
    std::string text, error;
    if (!ReadTextFile(file_, text, error)) return;  // the scene check reports it
    // Parse faults land in this local list and are dropped, so a malformed document adds nothing
    // to faults_ here.
    FaultList ignored(file_);
    std::optional<Json> doc = ParseJson(text, ignored);
    if (!doc || !doc->is_object()) return;
    if (auto it = doc->find("objects"); it != doc->end() && it->is_array())
      for (const Json& o : *it) Object(o, "");
    if (auto it = doc->find("root"); it != doc->end()) Object(*it, "");
  }

 private:
  void Object(const Json& o, const std::string& parent) {
    if (!o.is_object()) return;
    auto name = o.find("name");
    // A child "Wheel" of "Car" is reported as "Car/Wheel", and a nameless one as "Car/?".
    const std::string path =
        (parent.empty() ? "" : parent + "/") + (name != o.end() && name->is_string() ? name->get<std::string>() : "?");
    if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
      for (const Json& c : *cs) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string() || !c.contains("fields")) continue;
        // The type goes in twice: once to stay fixed through the recursion, once as the start of a
        // field path that grows, as in "MeshCollider.model".
        Fields(c["fields"], path, c["type"].get<std::string>(), c["type"].get<std::string>(), true);
      }
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
      for (const Json& c : *ch) Object(c, path);
  }

  // Every "model" inside a component's fields: the component's own, or a clip's.
  void Fields(const Json& value, const std::string& object, const std::string& type, const std::string& field,
              bool top) {
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) Fields(value[i], object, type, Str(field, "[", i, "]"), false);
      return;
    }
    if (!value.is_object()) return;
    if (auto m = value.find("model"); m != value.end() && m->is_string() && !m->get<std::string>().empty()) {
      const std::string where = field + ".model";
      if (const ModelData* model = Model(m->get<std::string>(), object, where)) {
        // Only a MeshCollider's own fields name a node; a model found deeper down is treated as a
        // clip's.
        if (top && type == "MeshCollider") Node(*model, value, object, field);
        if (!top) Take(*model, value, object, field);
      }
    }
    for (auto it = value.begin(); it != value.end(); ++it)
      if (it.key() != "model") Fields(it.value(), object, type, field + "." + it.key(), false);
  }

  // The returned pointer is owned by models_ and stays valid as long as this object. Null means
  // the fault has already been added.
  const ModelData* Model(const std::string& relative, const std::string& object, const std::string& field) {
    std::string full, why;
    if (!ResolveAssetFile(assetsDir_, relative, full, why)) {
      Add(object, Str(field, ": '", relative, "' is refused: ", why));
      return nullptr;
    }
    auto it = models_.find(relative);
    if (it == models_.end()) {
      std::string error;
      ModelPtr m = ReadModelFile(full, error);
      // Failures are cached too, as a null model with its error, so a broken file is read once yet
      // reported at each reference.
      it = models_.emplace(relative, std::pair(m, error)).first;
    }
    if (!it->second.first) Add(object, Str(field, ": ", relative, " ", it->second.second));
    return it->second.first.get();
  }

  // An absent, non-string or empty "node" is accepted without a fault.
  void Node(const ModelData& model, const Json& fields, const std::string& object, const std::string& field) {
    auto n = fields.find("node");
    if (n == fields.end() || !n->is_string() || n->get<std::string>().empty()) return;
    if (model.FindNode(n->get<std::string>()) < 0)
      Add(object, Str(field, ".node: ", model.source, " has no node '", n->get<std::string>(), "'"));
  }

  void Take(const ModelData& model, const Json& clip, const std::string& object, const std::string& field) {
    std::string take;
    // "take" wins, and "name" is used when it is missing, not a string or empty: take "" with name
    // "Walk" looks up "Walk".
    for (const char* key : {"take", "name"})
      if (auto t = clip.find(key); take.empty() && t != clip.end() && t->is_string()) take = t->get<std::string>();
    if (!take.empty() && !model.FindClip(take))
      Add(object, Str(field, ": ", model.source, " has no animation '", take, "'"));
  }

  void Add(const std::string& object, std::string message) { faults_.push_back({file_, object, std::move(message)}); }

  // Held by reference, so the caller's string and fault list must outlive the checker.
  const std::string& assetsDir_;
  std::vector<Fault>& faults_;
  std::string file_;
  std::map<std::string, std::pair<ModelPtr, std::string>> models_;
};

}  // namespace

void CheckModelAssets(const std::string& assetsDir, std::vector<Fault>& faults) {
  for (const std::string& relative : FilesUnder(assetsDir, "models", ".glb")) {
    const std::string full = JoinAssetPath(assetsDir, relative);
    std::string error, why, resolved;
    if (!ResolveAssetFile(assetsDir, relative, resolved, why)) {
      faults.push_back({full, kFilePath, why});
      continue;
    }
    ModelPtr model = ReadModelFile(full, error);
    if (!model) {
      faults.push_back({full, kFilePath, error});
      continue;
    }
    // These faults did not stop the model from loading, so its pictures are still checked below.
    for (const std::string& p : model->problems) faults.push_back({full, kFilePath, p});
    // Pictures are decoded when first drawn; the check decodes them all now.
    for (const Material& m : model->materials)
      if (m.image && !m.image->Unpack(why))
        faults.push_back({full, kFilePath, Str("picture '", m.image->name, "' cannot be decoded: ", why)});
  }
  ReferenceCheck refs(assetsDir, faults);
  for (const char* folder : {"scenes", "templates"})
    for (const std::string& relative : FilesUnder(assetsDir, folder, ".json")) refs.File(relative);
}

}  // namespace engine
