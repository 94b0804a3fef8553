/*
 * Turns live objects back into the JSON that SceneReader reads, leaving out values that equal the
 * defaults. SceneJson works in passes: CollectIds lists the objects to save, the references in
 * their fields show which targets need an id, ids are handed out in file order, and ObjectJson
 * writes the tree. Ids must be settled before writing because a reference may point to an object
 * later in the file. Problems become warnings and don't stop the writing.
 */
#include "engine/scene/SceneWriter.h"

#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Layers.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

// hinted holds ids from an earlier load, needed the targets of saved references, and assigned the
// final ids. Of gives 0 for a target without one, and the key is then left out.
struct SceneWriter::Ids {
  std::vector<GameObject*> order;  // every saved object, depth first
  std::unordered_set<const GameObject*> saved;
  std::unordered_map<const Tracked*, std::int64_t> hinted;
  std::unordered_set<const Tracked*> needed;
  std::unordered_map<const Tracked*, std::int64_t> assigned;

  std::int64_t Of(const Tracked* t) const {
    auto it = assigned.find(t);
    return it == assigned.end() ? 0 : it->second;
  }
};

namespace {

// The components that get saved: registered ones, not on their way out, not generated.
std::vector<Component*> SavedComponents(const TypeRegistry& types, const GameObject* o) {
  std::vector<Component*> out;
  const auto& list = o->components();
  // Starts at 1 because slot 0 holds the transform, which is saved as position, rotation and
  // scale.
  for (std::size_t i = 1; i < list.size(); ++i)
    if (!list[i]->destroying() && !list[i]->generated && types.TypeOf(*list[i])) out.push_back(list[i].get());
  return out;
}

// What carries the id a reference is written as: the object for object and
// transform references, and for a component that is the first of its kind on
// its object; the component itself otherwise. nullptr: not among the saved.
const Tracked* IdCarrier(const TypeRegistry& types, const ValueType& type, Tracked* target,
                         const std::unordered_set<const GameObject*>& saved) {
  if (type.kind == ValueKind::ObjectRef) {
    auto* g = dynamic_cast<GameObject*>(target);
    return g && saved.count(g) ? g : nullptr;
  }
  auto* c = dynamic_cast<Component*>(target);
  if (!c || !saved.count(c->gameObject())) return nullptr;
  if (type.kind == ValueKind::TransformRef) return c->gameObject();
  // Mirrors SceneReader::ResolveRefs, which turns an object's id into its first component of the
  // wanted type. With two matching components on one object, a reference to the first is written
  // as the object's id and one to the second as that component's own id.
  for (Component* other : SavedComponents(types, c->gameObject()))
    if (type.accepts(other)) return other == c ? static_cast<const Tracked*>(c->gameObject()) : c;
  return nullptr;  // not saved itself
}

// q and -q are the same rotation, so a w of -1 counts as identity just as 1 does.
bool IsIdentity(const Quat& q) {
  return std::fabs(std::fabs(q.w) - 1.0f) < 1e-7f;
}

}  // namespace

SceneWriter::SceneWriter(const TypeRegistry& types) : types_(types) {}

// Skipping an object skips its subtree as well. Children are pushed in reverse so that they pop in
// order: for A and B the stack takes B, then A, and A's subtree is finished before B starts.
void SceneWriter::CollectIds(GameObject* root, Ids& ids) const {
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->destroying() || g->generated || ids.saved.count(g)) continue;
    ids.saved.insert(g);
    ids.order.push_back(g);
    const auto& kids = g->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
}

Json SceneWriter::SceneJson(const std::vector<GameObject*>& roots, FaultList& warnings, const IdHints* hints) const {
  Ids ids;
  for (GameObject* r : roots)
    if (r) CollectIds(r, ids);
  if (hints)
    for (auto& [h, id] : *hints)
      if (Tracked* t = h.get()) ids.hinted[t] = id;
  // Which targets need an id, then ids in file order: hinted ones kept,
  // fresh ones above every hint.
  for (GameObject* g : ids.order)
    for (Component* c : SavedComponents(types_, g)) {
      const TypeInfo* info = types_.TypeOf(*c);
      for (const FieldInfo& f : info->fields)
        ForEachRef(types_, *f.type, f.In(TypeInfo::Owner(c)), [&](const ValueType& type, Tracked* target) {
          if (const Tracked* carrier = IdCarrier(types_, type, target, ids.saved)) ids.needed.insert(carrier);
        });
    }
  std::set<std::int64_t> taken;
  // Only hints still needed raise the start: with needed hints 3 and 7, fresh ids begin at 8. A
  // hint whose target is no longer referenced is dropped, and its number may be used again.
  std::int64_t next = 1;
  for (auto& [t, id] : ids.hinted)
    if (ids.needed.count(t)) next = std::max(next, id + 1);
  auto assign = [&](const Tracked* t) {
    if (!ids.needed.count(t)) return;
    auto hint = ids.hinted.find(t);
    // If two targets carry the hint 5, the first in file order keeps it and the second gets a
    // fresh id.
    std::int64_t id = hint != ids.hinted.end() && !taken.count(hint->second) ? hint->second : next++;
    taken.insert(id);
    ids.assigned[t] = id;
  };
  for (GameObject* g : ids.order) {
    assign(g);
    for (Component* c : SavedComponents(types_, g)) assign(c);
  }

  Json doc = Json::object();
  doc["kind"] = "scene";
  doc["version"] = kSceneFormatVersion;
  Json objects = Json::array();
  for (GameObject* r : roots)
    if (r && !r->destroying() && !r->generated) objects.push_back(ObjectJson(r, "", ids, warnings));
  doc["objects"] = std::move(objects);
  return doc;
}

Json SceneWriter::TemplateJson(GameObject* root, FaultList& warnings, const IdHints* hints) const {
  Json scene = SceneJson({root}, warnings, hints);
  Json doc = Json::object();
  doc["kind"] = "template";
  doc["version"] = kSceneFormatVersion;
  doc["root"] = scene["objects"].empty() ? Json::object() : scene["objects"][0];
  return doc;
}

// The defaults left out here (Untagged, layer 0, active, zero position, no rotation, scale 1) must
// match those of PreparedObject, or a saved object would load differently.
Json SceneWriter::ObjectJson(GameObject* o, const std::string& parentPath, Ids& ids, FaultList& warnings) const {
  const std::string path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
  Json j = Json::object();
  if (std::int64_t id = ids.Of(o)) j["id"] = id;
  if (o->name().empty() || o->name().find('/') != std::string::npos)
    warnings.Add(path, "the name \"" + o->name() + "\" is empty or holds a '/'; the file will not load");
  j["name"] = o->name();
  if (o->tag() != "Untagged") {
    if (!Tags::IsDefined(o->tag())) warnings.Add(path, "the tag \"" + o->tag() + "\" is not defined");
    j["tag"] = o->tag();
  }
  if (o->layer() != 0) {
    std::string layer = Layers::LayerToName(o->layer());
    if (layer.empty())
      warnings.Add(path, "layer " + std::to_string(o->layer()) + " has no name; the object is saved on Default");
    else
      j["layer"] = layer;
  }
  if (!o->activeSelf()) j["active"] = false;

  WriteContext ctx{types_, nullptr, warnings, path};
  // Picks the carrier with the same IdCarrier as the pass that filled needed, so both agree on
  // where the id sits.
  ctx.idOf = [&](const ValueType& type, Tracked* target) -> std::int64_t {
    const Tracked* carrier = IdCarrier(types_, type, target, ids.saved);
    return carrier ? ids.Of(carrier) : 0;
  };
  const Transform* t = o->transform();
  if (t->localPosition() != Vec3(0))
    j["position"] = WriteValue(ValueTypeOf<Vec3>(), &t->localPosition(), "position", ctx);
  if (!IsIdentity(t->localRotation())) {
    // A rotation too small to show in the written numbers is left out too, so the file holds no
    // [0, 0, 0].
    Json r = WriteValue(ValueTypeOf<Quat>(), &t->localRotation(), "rotation", ctx);
    if (r != Json::array({0.0, 0.0, 0.0})) j["rotation"] = std::move(r);
  }
  if (t->localScale() != Vec3(1)) j["scale"] = WriteValue(ValueTypeOf<Vec3>(), &t->localScale(), "scale", ctx);

  Json components = Json::array();
  const auto& all = o->components();
  // Goes over the raw list rather than SavedComponents so that unregistered components get a
  // warning.
  for (std::size_t i = 1; i < all.size(); ++i) {
    Component* c = all[i].get();
    if (c->destroying() || c->generated) continue;
    const TypeInfo* info = types_.TypeOf(*c);
    if (!info) {
      warnings.Add(
          path, std::string("the component ") + types_.DisplayName(typeid(*c)) + " is not registered and is not saved");
      continue;
    }
    Json entry = Json::object();
    entry["type"] = info->name;
    if (std::int64_t id = ids.Of(c)) entry["id"] = id;
    if (!c->enabled()) entry["enabled"] = false;
    Json fields = Json::object();
    for (const FieldInfo& f : info->fields) {
      void* value = f.In(TypeInfo::Owner(c));
      // Fields equal to the prototype's are omitted, so changing a default in code also changes it
      // for files saved with the old one.
      if (types_.Equal(*f.type, value, f.In(info->prototype))) continue;
      fields[f.name] = WriteValue(*f.type, value, info->name + "." + f.name, ctx);
    }
    if (!fields.empty()) entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) j["components"] = std::move(components);

  Json children = Json::array();
  for (Transform* child : t->children())
    if (!child->gameObject()->destroying() && !child->gameObject()->generated)
      children.push_back(ObjectJson(child->gameObject(), path, ids, warnings));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

WriteResult SceneWriter::WriteScene(const std::vector<GameObject*>& roots, const std::string& file,
                                    const IdHints* hints) const {
  // The file name only labels the warnings; the text is returned and nothing is written to disk
  // here.
  FaultList warnings(file);
  Json doc = SceneJson(roots, warnings, hints);
  return {FormatJson(doc), warnings.Take()};
}

WriteResult SceneWriter::WriteTemplate(GameObject* root, const std::string& file, const IdHints* hints) const {
  FaultList warnings(file);
  Json doc = TemplateJson(root, warnings, hints);
  return {FormatJson(doc), warnings.Take()};
}

}  // namespace engine
