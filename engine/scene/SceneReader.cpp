/*
 * Checks a JSON document against the scene format and builds a PreparedDocument from it. Read
 * checks the top level, then ReadObject walks the tree depth first, appending objects to one flat
 * list and handing component entries to ReadComponent. They share a State with the faults, the
 * list and the ids seen so far. References are collected on the way and matched by ResolveRefs
 * after the whole tree is read, so they may point forward. Reading goes on after a fault where it
 * can, so one pass can report many.
 */
#include "engine/scene/SceneReader.h"

#include <climits>
#include <unordered_map>

#include "engine/core/Layers.h"
#include "engine/core/Tags.h"

namespace engine {
namespace {

// Roots are at depth 0, so depth 30 is still accepted and 31 is refused: 31 levels in all. This
// also bounds the recursion of ReadObject.
constexpr int kMaxObjectDepth = 30;

// A key that ReadObject learns to read must be added here too, or files using it are refused as
// holding an unknown key.
const std::vector<std::string> kObjectKeys = {"id",       "name",     "tag",   "layer",      "active",
                                              "position", "rotation", "scale", "components", "children"};
const std::vector<std::string> kComponentKeys = {"type", "id", "enabled", "fields"};

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  for (auto& x : list)
    if (x == s) return true;
  return false;
}

// Suggests the closest known key when ClosestName finds one, and otherwise lists the known keys.
std::string UnknownKey(const std::string& key, const std::vector<std::string>& known) {
  std::string near = ClosestName(key, known);
  if (!near.empty()) return "unknown key \"" + key + "\" (did you mean \"" + near + "\"?)";
  std::string list;
  for (auto& k : known) list += (list.empty() ? "" : ", ") + k;
  return "unknown key \"" + key + "\" (known: " + list + ")";
}

}  // namespace

const char* DocumentKindName(DocumentKind kind) {
  return kind == DocumentKind::Scene ? "scene" : "template";
}

// What one Read call gathers. Targets are indices, not pointers, because the object and component
// lists grow while the file is read and may move their elements.
struct SceneReader::State {
  FaultList& faults;
  PreparedDocument doc;
  struct Target {
    int object;
    int component;  // -1: the object
  };
  std::unordered_map<std::int64_t, Target> ids;

  // The target must already be in the lists. AddId stores the index an entry is about to get, so
  // after AddId its caller must reach the push_back without returning early; otherwise a later
  // duplicate would name the wrong entry or index past the end.
  std::string PathOf(const Target& t) const {
    const PreparedObject& o = doc.objects[std::size_t(t.object)];
    if (t.component < 0) return "'" + o.path + "'";
    return "the " + o.components[std::size_t(t.component)].info->name + " on '" + o.path + "'";
  }
  // Records an id; false (with a fault) when it is malformed or taken.
  bool AddId(const Json& j, const std::string& path, Target target, std::int64_t& out) {
    // Accepts 1 to INT_MAX, so 2147483648 is refused. 0 is left out because it means no id in the
    // prepared structs, and 1.0 because it parses as a floating-point number.
    if (!j.is_number_integer() || j.get<std::int64_t>() <= 0 || j.get<std::int64_t>() > INT_MAX) {
      faults.Add(path, "\"id\" must be a whole number from 1 up, got " + DescribeJson(j));
      return false;
    }
    std::int64_t id = j.get<std::int64_t>();
    if (auto it = ids.find(id); it != ids.end()) {
      faults.Add(path, "the id " + std::to_string(id) + " is also used by " + PathOf(it->second));
      return false;
    }
    ids[id] = target;
    out = id;
    return true;
  }
};

SceneReader::SceneReader(const TypeRegistry& types, std::string assetsDir)
    : types_(types), assetsDir_(std::move(assetsDir)) {}

std::optional<PreparedDocument> SceneReader::Read(const Json& doc, DocumentKind kind, FaultList& faults) const {
  State s{faults, {}, {}};
  s.doc.kind = kind;
  // The list may arrive with faults in it; only those added from here on refuse the document.
  const std::size_t before = faults.size();
  if (!doc.is_object()) {
    faults.Add(kFilePath, "the file must hold a JSON object, not " + DescribeJson(doc));
    return std::nullopt;
  }
  // A missing kind is noted and reading continues, but a different kind ends it, since checking a
  // template by scene rules would only add misleading faults.
  const Json* k = doc.contains("kind") ? &doc["kind"] : nullptr;
  if (!k || !k->is_string()) {
    faults.Add(kFilePath, std::string("\"kind\" must be \"") + DocumentKindName(kind) + "\"");
  } else if (k->get<std::string>() != DocumentKindName(kind)) {
    faults.Add(kFilePath, "this is a \"" + k->get<std::string>() + "\" file, but a " + DocumentKindName(kind) +
                              " was expected here");
    return std::nullopt;
  }
  // The other kind's body key counts as unknown: "root" in a scene file is a fault.
  const std::string body = kind == DocumentKind::Scene ? "objects" : "root";
  const std::vector<std::string> topKeys = {"kind", "version", body};
  for (auto& [key, _] : doc.items())
    if (!Contains(topKeys, key)) faults.Add(kFilePath, UnknownKey(key, topKeys));
  const Json* v = doc.contains("version") ? &doc["version"] : nullptr;
  if (!v || !v->is_number_integer() || v->get<std::int64_t>() != kSceneFormatVersion)
    faults.Add(kFilePath, "\"version\" must be " + std::to_string(kSceneFormatVersion) + ", got " +
                              (v ? DescribeJson(*v) : std::string("nothing")));

  if (!doc.contains(body)) {
    faults.Add(kFilePath, kind == DocumentKind::Scene ? "the scene has no \"objects\" list"
                                                      : "the template has no \"root\" object");
  } else if (kind == DocumentKind::Scene) {
    const Json& objects = doc[body];
    if (!objects.is_array()) {
      faults.Add(kFilePath, "\"objects\" must be a list of objects");
    } else {
      for (std::size_t i = 0; i < objects.size(); ++i) ReadObject(objects[i], -1, "", i, 0, s);
    }
  } else {
    ReadObject(doc[body], -1, "", 0, 0, s);
  }
  // Runs even when the tree had faults, so that broken references are reported in the same pass.
  ResolveRefs(s);
  if (faults.size() != before) return std::nullopt;
  // The move is needed: a plain return does not move a member of a local, and the unique_ptr
  // instances can't be copied.
  return std::move(s.doc);
}

void SceneReader::ReadObject(const Json& j, int parent, const std::string& parentPath, std::size_t index, int depth,
                             State& s) const {
  // Until a valid name is found the object goes by its place in the list: the third child of
  // 'Street' is "Street/[2]".
  std::string path = (parentPath.empty() ? "" : parentPath + "/") + "[" + std::to_string(index) + "]";
  if (!j.is_object()) {
    s.faults.Add(path, "an object entry must be a JSON object, got " + DescribeJson(j));
    return;
  }
  if (depth > kMaxObjectDepth) {
    s.faults.Add(path, "objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return;
  }
  PreparedObject o;
  o.parent = parent;
  if (!j.contains("name")) {
    s.faults.Add(path, "the object has no \"name\"");
  } else if (const Json& n = j["name"]; !n.is_string() || n.get_ref<const std::string&>().empty()) {
    s.faults.Add(path, "\"name\" must be a non-empty string, got " + DescribeJson(n));
  } else if (n.get_ref<const std::string&>().find('/') != std::string::npos) {
    s.faults.Add(path, "the name " + DescribeJson(n) + " holds a '/', which separates the parts of object paths");
  } else {
    o.name = n.get<std::string>();
    path = (parentPath.empty() ? "" : parentPath + "/") + o.name;
  }
  o.path = path;

  for (auto& [key, _] : j.items())
    if (!Contains(kObjectKeys, key)) s.faults.Add(path, UnknownKey(key, kObjectKeys));

  // The index this object will have once pushed below; nothing may be appended to objects before
  // that.
  const int self = int(s.doc.objects.size());
  if (j.contains("id")) s.AddId(j["id"], path, {self, -1}, o.id);
  if (j.contains("tag")) {
    const Json& t = j["tag"];
    if (!t.is_string())
      s.faults.Add(path, "\"tag\" must be a string, got " + DescribeJson(t));
    else if (!Tags::IsDefined(t.get<std::string>()))
      s.faults.Add(path, "the tag " + DescribeJson(t) + " is not defined (the project file lists the tags)");
    else
      o.tag = t.get<std::string>();
  }
  if (j.contains("layer")) {
    const Json& l = j["layer"];
    // -1 stands for both a value that is not a string and a name with no layer, so one message
    // covers them.
    int layer = l.is_string() ? Layers::NameToLayer(l.get<std::string>()) : -1;
    if (layer < 0)
      s.faults.Add(path, "\"layer\" must be the name of a layer, got " + DescribeJson(l));
    else
      o.layer = layer;
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean())
      s.faults.Add(path, "\"active\" must be true or false, got " + DescribeJson(j["active"]));
    else
      o.active = j["active"].get<bool>();
  }
  ReadContext ctx{types_, s.faults, path, self, s.doc.refs, s.doc.termKeys, assetsDir_};
  if (j.contains("position")) ReadValue(ValueTypeOf<Vec3>(), j["position"], &o.position, "position", ctx);
  if (j.contains("rotation")) ReadValue(ValueTypeOf<Quat>(), j["rotation"], &o.rotation, "rotation", ctx);
  if (j.contains("scale")) ReadValue(ValueTypeOf<Vec3>(), j["scale"], &o.scale, "scale", ctx);

  // Pushed before components and children are read: ReadComponent looks the object up by index,
  // and a parent must come before its children, which Build relies on. The recursion may
  // reallocate the vector, so don't hold a reference to an element across it.
  s.doc.objects.push_back(std::move(o));

  if (j.contains("components")) {
    const Json& list = j["components"];
    if (!list.is_array())
      s.faults.Add(path, "\"components\" must be a list, got " + DescribeJson(list));
    else
      for (std::size_t i = 0; i < list.size(); ++i) ReadComponent(list[i], self, i, s);
  }
  if (j.contains("children")) {
    const Json& list = j["children"];
    if (!list.is_array())
      s.faults.Add(path, "\"children\" must be a list, got " + DescribeJson(list));
    else
      for (std::size_t i = 0; i < list.size(); ++i) ReadObject(list[i], self, path, i, depth + 1, s);
  }
}

void SceneReader::ReadComponent(const Json& j, int object, std::size_t index, State& s) const {
  const std::string path = s.doc.objects[std::size_t(object)].path;
  const std::string at = "components[" + std::to_string(index) + "]";
  if (!j.is_object() || !j.contains("type")) {
    s.faults.Add(path, at + ": a component entry is an object with a \"type\", got " + DescribeJson(j));
    return;
  }
  const Json& typeJson = j["type"];
  if (!typeJson.is_string()) {
    s.faults.Add(path, at + ": \"type\" must be a component name, got " + DescribeJson(typeJson));
    return;
  }
  const std::string type = typeJson.get<std::string>();
  // An engine object has its transform from the moment it is created, so an entry for it would ask
  // for a second one.
  if (type == "Transform") {
    s.faults.Add(path, at + ": the transform is given by the object's position, rotation and scale");
    return;
  }
  const TypeInfo* info = types_.FindComponent(type);
  if (!info) {
    std::string near = ClosestName(type, types_.ComponentNames());
    s.faults.Add(path, at + ": unknown component \"" + type + "\"" +
                           (near.empty() ? std::string() : " (did you mean \"" + near + "\"?)"));
    return;
  }
  const std::string label = info->name;
  for (auto& [key, _] : j.items())
    if (!Contains(kComponentKeys, key)) s.faults.Add(path, label + ": " + UnknownKey(key, kComponentKeys));

  PreparedComponent c;
  c.info = info;
  // Attached to nothing until Build. A field absent from the file keeps the value create() gave
  // it, which is why SceneWriter can leave out fields that equal the prototype's.
  c.instance = info->create();
  // Counts accepted entries, not JSON positions: if entry 0 was refused, entry 1 gets index 0.
  // Lookups in the prepared list need this number.
  const int self = int(s.doc.objects[std::size_t(object)].components.size());
  if (j.contains("id")) s.AddId(j["id"], path, {object, self}, c.id);
  if (j.contains("enabled")) {
    if (!j["enabled"].is_boolean())
      s.faults.Add(path, label + ": \"enabled\" must be true or false, got " + DescribeJson(j["enabled"]));
    else
      c.instance->SetEnabled(j["enabled"].get<bool>());
  }
  if (j.contains("fields")) {
    const Json& fields = j["fields"];
    if (!fields.is_object()) {
      s.faults.Add(path, label + ": \"fields\" must be an object, got " + DescribeJson(fields));
    } else {
      ReadContext ctx{types_, s.faults, path, object, s.doc.refs, s.doc.termKeys, assetsDir_};
      for (auto& [key, value] : fields.items()) {
        const FieldInfo* f = info->FindField(key);
        if (!f) {
          std::vector<std::string> names;
          for (auto& field : info->fields) names.push_back(field.name);
          std::string near = ClosestName(key, names);
          s.faults.Add(
              path, label + " has no field \"" + key + "\"" +
                        (near.empty() ? " (fields: " + info->FieldNames() + ")" : " (did you mean \"" + near + "\"?)"));
          continue;
        }
        ReadValue(*f->type, value, f->In(TypeInfo::Owner(c.instance.get())), label + "." + key, ctx);
      }
    }
  }
  s.doc.objects[std::size_t(object)].components.push_back(std::move(c));
}

// Fills targetObject and targetComponent of a pending reference, or adds a fault. Object and
// transform references need an object's id and leave targetComponent alone; component references
// take either the component's own id or the id of its object.
void SceneReader::ResolveRefs(State& s) const {
  for (PendingRef& ref : s.doc.refs) {
    const std::string& path = s.doc.objects[std::size_t(ref.object)].path;
    auto it = s.ids.find(ref.id);
    if (it == s.ids.end()) {
      s.faults.Add(path, ref.where + ": nothing in this file has the id " + std::to_string(ref.id));
      continue;
    }
    const State::Target target = it->second;
    const PreparedObject& o = s.doc.objects[std::size_t(target.object)];
    if (ref.type->kind != ValueKind::ComponentRef) {
      if (target.component >= 0) {
        s.faults.Add(path, ref.where + ": the id " + std::to_string(ref.id) + " is " + s.PathOf(target) +
                               "; a reference to an object or a transform needs the id of an object");
        continue;
      }
      ref.targetObject = target.object;
      continue;
    }
    const std::string wanted = types_.DisplayName(ref.type->type);
    if (target.component >= 0) {
      const PreparedComponent& c = o.components[std::size_t(target.component)];
      if (!ref.type->accepts(c.instance.get())) {
        s.faults.Add(
            path, ref.where + ": the id " + std::to_string(ref.id) + " is " + s.PathOf(target) + ", not a " + wanted);
        continue;
      }
      ref.targetObject = target.object;
      ref.targetComponent = target.component;
      continue;
    }
    // An object's id: its first component of the wanted type.
    for (std::size_t i = 0; i < o.components.size(); ++i)
      if (ref.type->accepts(o.components[i].instance.get())) {
        // If the second and third components both fit, the second is taken, index 1. SceneWriter
        // counts on this first-match rule when it writes an object's id for a reference to a
        // component.
        ref.targetObject = target.object;
        ref.targetComponent = int(i);
        break;
      }
    if (ref.targetComponent < 0)
      s.faults.Add(
          path, ref.where + ": '" + o.path + "' (id " + std::to_string(ref.id) + ") has no " + wanted + " component");
  }
}

}  // namespace engine
