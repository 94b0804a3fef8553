/*
 * Turns a parsed document into live engine objects, or into a list of faults. Checking and loading
 * both go through SceneReader, which prepares components and matches references without the
 * engine; a load then passes the result to Build. Build works in fixed passes: create the objects,
 * attach components, set references, place the roots, activate the roots. Awake may run in the
 * last pass, so the earlier ones must be complete by then.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Makes the engine objects of a checked document.
LoadResult Build(Engine& engine, PreparedDocument& doc, Transform* parent, const Pose* pose) {
  LoadResult result;
  // Both tables share the indices of doc.objects and its component lists, which is how the parent
  // and reference indices found by the reader lead to live objects. Parents come before children,
  // so made[p.parent] is already filled when a child needs it.
  std::vector<GameObject*> made(doc.objects.size(), nullptr);
  std::vector<std::vector<Component*>> components(doc.objects.size());
  std::vector<std::size_t> rootIndex;
  for (std::size_t i = 0; i < doc.objects.size(); ++i) {
    PreparedObject& p = doc.objects[i];
    Transform* under = p.parent >= 0 ? made[std::size_t(p.parent)]->transform() : nullptr;
    GameObject* g = engine.CreateObject(p.name, under);
    // Roots stay inactive until everything is in place; below them the
    // authored flags apply at once, without callbacks.
    g->SetActive(p.parent >= 0 ? p.active : false);
    if (p.parent < 0) {
      result.roots.push_back(g);
      rootIndex.push_back(i);
    }
    g->SetTag(p.tag);
    g->SetLayer(p.layer);
    g->transform()->SetLocalPosition(p.position);
    g->transform()->SetLocalRotation(p.rotation);
    g->transform()->SetLocalScale(p.scale);
    made[i] = g;
    if (p.id) result.ids.emplace_back(Handle<Tracked>(g), p.id);
  }
  for (std::size_t i = 0; i < doc.objects.size(); ++i) {
    for (PreparedComponent& c : doc.objects[i].components) {
      Component* raw = made[i]->AddComponent(std::move(c.instance));
      components[i].push_back(raw);
      if (c.id) result.ids.emplace_back(Handle<Tracked>(raw), c.id);
    }
  }
  // With targetObject 2 and targetComponent 1 the target is components[2][1]. With targetComponent
  // -1 it is object 2's transform for a TransformRef, else object 2 itself.
  for (const PendingRef& ref : doc.refs) {
    GameObject* g = made[std::size_t(ref.targetObject)];
    Tracked* target =
        ref.targetComponent >= 0
            ? static_cast<Tracked*>(components[std::size_t(ref.targetObject)][std::size_t(ref.targetComponent)])
        : ref.type->kind == ValueKind::TransformRef ? static_cast<Tracked*>(g->transform())
                                                    : static_cast<Tracked*>(g);
    ref.type->setRef(ref.handle, target);
  }
  // Parenting comes before the pose: the pose is in world space, and moving the root under a
  // parent afterwards with its local values kept would shift it.
  for (std::size_t r = 0; r < result.roots.size(); ++r) {
    GameObject* root = result.roots[r];
    if (parent) root->transform()->SetParent(parent, false);
    if (pose) root->transform()->SetPositionAndRotation(pose->position, pose->rotation);
  }
  for (std::size_t r = 0; r < result.roots.size(); ++r) {
    // An Awake may destroy what a later root holds; a destroyed root stays so.
    GameObject* root = result.roots[r];
    if (!root->destroying()) root->SetActive(doc.objects[rootIndex[r]].active);
  }
  result.ok = true;
  return result;
}

}  // namespace

SceneLoader::SceneLoader(const TypeRegistry& types, std::string assetsDir)
    : types_(types), assetsDir_(std::move(assetsDir)) {}

CheckResult SceneLoader::Check(const std::string& file, const std::string& text, DocumentKind kind) const {
  FaultList faults(file);
  auto doc = ParseJson(text, faults);
  if (!doc) return {faults.Take(), {}};
  return CheckDocument(file, *doc, kind);
}

// The prepared components are dropped on return; term keys are passed on only from a document
// without faults.
CheckResult SceneLoader::CheckDocument(const std::string& file, const Json& doc, DocumentKind kind) const {
  FaultList faults(file);
  CheckResult result;
  auto prepared = SceneReader(types_, assetsDir_).Read(doc, kind, faults);
  if (prepared) result.termKeys = std::move(prepared->termKeys);
  result.faults = faults.Take();
  return result;
}

LoadResult SceneLoader::LoadScene(Engine& engine, const std::string& file, const std::string& text) const {
  FaultList faults(file);
  auto doc = ParseJson(text, faults);
  if (!doc) {
    LoadResult r;
    r.faults = faults.Take();
    return r;
  }
  return Load(engine, file, *doc, DocumentKind::Scene, nullptr, nullptr);
}

LoadResult SceneLoader::LoadTemplate(Engine& engine, const std::string& file, const Json& doc, Transform* parent,
                                     const Pose* pose) const {
  return Load(engine, file, doc, DocumentKind::Template, parent, pose);
}

// A refused document returns before Build, with ok still false and no roots, so no object is made.
LoadResult SceneLoader::Load(Engine& engine, const std::string& file, const Json& doc, DocumentKind kind,
                             Transform* parent, const Pose* pose) const {
  FaultList faults(file);
  auto prepared = SceneReader(types_, assetsDir_).Read(doc, kind, faults);
  if (!prepared) {
    LoadResult r;
    r.faults = faults.Take();
    return r;
  }
  return Build(engine, *prepared, parent, pose);
}

}  // namespace engine
