#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/navigation/ColliderNavGeometry.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshBakeStore.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCut.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
// Enough tile builds to apply every cut of a scene at once after a build.
constexpr int kBuildTileBudget = 1 << 16;
}  // namespace

bool NavMeshSurface::Mine(const Component& c) const {
  return c.gameObject()->sceneHandle() == gameObject()->sceneHandle();
}

NavMeshSurface* NavMeshSurface::Find(const Component& near) {
  NavMeshSurface* active = nullptr;
  NavMeshSurface* any = nullptr;
  Engine& e = near.engine();
  const int activeScene = e.scenes().GetActiveScene().handle;
  for (NavMeshSurface* s : e.FindObjectsOfType<NavMeshSurface>()) {
    if (s->destroying()) continue;
    if (s->Mine(near)) return s;
    if (!active && s->gameObject()->sceneHandle() == activeScene) active = s;
    if (!any) any = s;
  }
  return active ? active : any;
}

void NavMeshSurface::Start() {
  if (buildOnStart && !mesh_) Build();
}

int NavMeshSurface::GatherGeometry(NavMeshBuilder& builder) const {
  int sources = 0;
  for (NavGeometryProvider* p : engine().FindObjectsOfType<NavGeometryProvider>()) {
    auto* c = dynamic_cast<Component*>(p);
    if (!c || !c->isActiveAndEnabled() || c->destroying() || !Mine(*c)) continue;
    if (!(layers & Layers::MaskOf(c->gameObject()->layer()))) continue;
    builder.AddGeometry(*p);
    ++sources;
  }
  if (useColliders) {
    for (Collider* c : engine().FindObjectsOfType<Collider>()) {
      if (!IsStaticNavGeometry(*c) || !Mine(*c)) continue;
      if (!(layers & Layers::MaskOf(c->gameObject()->layer()))) continue;
      if (AppendColliderGeometry(*c, builder.geometry())) ++sources;
    }
  }
  return sources;
}

void NavMeshSurface::GatherLinks(NavMeshBuilder& builder) const {
  for (NavMeshLink* l : engine().FindObjectsOfType<NavMeshLink>(true))
    if (!l->destroying() && Mine(*l)) builder.AddLink(l->Describe());
}

std::string NavMeshSurface::BakeFile() const {
  const auto* store = engine().GetSystem<NavMeshBakeStore>();
  const std::string name = engine().scenes().SceneOf(gameObject()->sceneHandle()).name;
  return store && !name.empty() ? store->PathFor(name) : std::string();
}

std::string NavMeshSurface::BakedMeshPath() const {
  const std::string name = engine().scenes().SceneOf(gameObject()->sceneHandle()).name;
  return engine().GetSystem<NavMeshBakeStore>() && !name.empty() ? NavMeshBakeStore::RelativePathFor(name)
                                                                 : std::string();
}

std::unique_ptr<NavMesh> NavMeshSurface::LoadBaked(const NavMeshBuilder& builder, std::string& why) const {
  NavMeshBake bake;
  if (!ReadNavMeshBake(BakeFile(), bake, why)) return nullptr;
  if (bake.key != NavBakeKey(settings, builder.geometry())) {
    why = "it is stale: the scene's static geometry or navigation settings changed since it was baked";
    return nullptr;
  }
  return NavMeshBuilder::Assemble(settings, bake, builder.links(), why);
}

bool NavMeshSurface::Bake(std::string& error) {
  const std::string file = BakeFile();
  if (file.empty()) {
    error = "there is nowhere to store it (no bake store, or the scene has no name)";
    return false;
  }
  NavMeshBuilder builder(settings);
  GatherGeometry(builder);
  GatherLinks(builder);
  NavMeshBake bake;
  return builder.BuildBake(bake, error) && WriteNavMeshBake(file, bake, error);
}

NavMeshSurface::BakeState NavMeshSurface::CheckBake(std::string& detail) const {
  const std::string file = BakeFile();
  if (file.empty()) return BakeState::NoStore;
  NavMeshBuilder builder(settings);
  GatherGeometry(builder);
  if (builder.geometry().empty()) return BakeState::NoGeometry;
  NavMeshBake bake;
  std::ifstream probe(file, std::ios::binary);
  if (!probe) {
    detail = "there is no baked mesh";
    return BakeState::Missing;
  }
  if (!ReadNavMeshBake(file, bake, detail)) return BakeState::Damaged;
  if (bake.key != NavBakeKey(settings, builder.geometry())) {
    detail = "it is stale: the scene's static geometry or navigation settings changed since it was baked";
    return BakeState::Stale;
  }
  GatherLinks(builder);
  if (bake.linksKey != NavLinksKey(builder.links())) {
    // Still usable: the tiles holding a changed link are made at load.
    detail = "it is stale: the scene's navigation links changed since it was baked";
    return BakeState::Stale;
  }
  return BakeState::Fresh;
}

bool NavMeshSurface::Build() {
  NavMeshBuilder builder(settings);
  const int sources = GatherGeometry(builder);
  linkComponents_.clear();
  for (NavMeshLink* l : engine().FindObjectsOfType<NavMeshLink>(true)) {
    if (l->destroying() || !Mine(*l)) continue;
    l->linkId_ = builder.AddLink(l->Describe());
    l->surface_ = this;
    linkComponents_.emplace_back(l);
  }

  obstacles_.clear();
  pendingCuts_.clear();
  pendingLinks_.clear();
  tilesDirty_ = false;
  ++revision_;
  std::string error;
  fromBake_ = false;
  mesh_.reset();
  if (!BakeFile().empty() && !builder.geometry().empty()) {
    std::string why;
    mesh_ = LoadBaked(builder, why);
    fromBake_ = mesh_ != nullptr;
    if (!mesh_ && !warnedBake_) {
      warnedBake_ = true;
      LogWarning(Str(BakedMeshPath(), ": ", why,
                     "; building the navigation mesh at load (rebake with: ", NavMeshBakeStore::kRebakeCommand, ")"));
    }
  }
  if (!mesh_) mesh_ = builder.Build(error);
  if (!mesh_) {
    LogError(
        Str("navigation mesh of '", gameObject()->name(), "' not built (", sources, " geometry sources): ", error));
    meshChanged.Invoke();
    return false;
  }
  for (NavMeshCut* cut : engine().FindObjectsOfType<NavMeshCut>())
    if (cut->isActiveAndEnabled() && Mine(*cut)) RequestCutUpdate(*cut);
  ApplyCuts();
  mesh_->Update(kBuildTileBudget);
  LogInfo(Str(fromBake_ ? "navigation mesh loaded from its baked file: " : "navigation mesh built: ", mesh_->tilesX(),
              " x ", mesh_->tilesZ(), " tiles, ", mesh_->polyCount(), " polygons, ", obstacles_.size(), " cuts, ",
              mesh_->links().size(), " links"));
  meshChanged.Invoke();
  return true;
}

void NavMeshSurface::RequestCutUpdate(NavMeshCut& cut) {
  if (cut.id_ == 0) cut.id_ = nextCutId_++;
  cut.surface_ = this;
  for (const PendingCut& p : pendingCuts_)
    if (p.id == cut.id_) return;
  pendingCuts_.push_back({cut.id_, Handle<NavMeshCut>(&cut)});
}

void NavMeshSurface::RequestLinkUpdate(NavMeshLink& link) {
  if (link.linkId_ == 0) return;  // not in the mesh: the next build reads it
  pendingLinks_.push_back({link.linkId_, Handle<NavMeshLink>(&link)});
}

NavMeshLink* NavMeshSurface::LinkComponent(unsigned id) const {
  if (id == 0 || id > linkComponents_.size()) return nullptr;
  return linkComponents_[id - 1].get();
}

void NavMeshSurface::ApplyCuts() {
  std::vector<PendingCut> retry;
  for (const PendingCut& p : pendingCuts_) {
    if (auto it = obstacles_.find(p.id); it != obstacles_.end()) {
      if (!mesh_->RemoveObstacle(it->second)) {
        retry.push_back(p);
        continue;
      }
      obstacles_.erase(it);
    }
    NavMeshCut* cut = p.cut.get();
    if (!cut || cut->destroying() || !cut->cutting()) continue;
    Vec3 c, h;
    float yaw;
    cut->WorldBox(c, h, yaw);
    // Walls are eroded by the agent's radius when the mesh is built; the
    // cache marks obstacles as given, so a cut is widened here alike.
    h.x += settings.agentRadius;
    h.z += settings.agentRadius;
    dtObstacleRef ref = 0;
    switch (mesh_->AddBoxObstacle(c, h, yaw, ref)) {
      case NavMesh::ObstacleResult::Added:
        obstacles_[p.id] = ref;
        cut->appliedCenter_ = c;
        cut->appliedYaw_ = yaw;
        if (mesh_->TilesUnder(c, h, yaw) > DT_MAX_TOUCHED_TILES)
          LogWarning(Str("cut '", cut->gameObject()->name(), "' covers more than ", DT_MAX_TOUCHED_TILES,
                         " tiles; only part of it cuts the mesh"));
        break;
      case NavMesh::ObstacleResult::Busy: retry.push_back(p); break;
      case NavMesh::ObstacleResult::Failed:
        LogError(Str("cut '", cut->gameObject()->name(), "' left out: no more than ", settings.maxObstacles,
                     " cuts can be on at once"));
        break;
    }
  }
  pendingCuts_ = std::move(retry);
}

void NavMeshSurface::LateUpdate() {
  if (!mesh_) return;
  bool changed = false;
  if (!pendingLinks_.empty()) {
    for (const PendingLink& p : pendingLinks_) {
      NavMeshLink* l = p.link.get();
      mesh_->SetLinkEnabled(p.id, l && !l->destroying() && l->isActiveAndEnabled());
    }
    pendingLinks_.clear();
    changed = true;
  }
  if (!pendingCuts_.empty()) {
    ApplyCuts();
    tilesDirty_ = true;
  }
  if (tilesDirty_) {
    bool done = mesh_->Update(maxTileBuildsPerFrame);
    tilesDirty_ = !(done && pendingCuts_.empty());
    changed = true;
  }
  if (changed) {
    ++revision_;
    meshChanged.Invoke();
  }
}

std::vector<NavDebugLine> NavMeshSurface::DebugLines() const {
  std::vector<NavDebugLine> lines;
  if (!mesh_) return lines;
  AppendNavMeshLines(*mesh_, lines);
  AppendNavLinkLines(*mesh_, lines);
  return lines;
}

}  // namespace engine
