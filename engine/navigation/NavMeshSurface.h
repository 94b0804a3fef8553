#pragma once
// The navigation mesh of one scene. It builds from every geometry provider
// of its scene (NavGeometrySource, and the static colliders) when the
// scene starts, applies the scene's cuts as tile-cache obstacles and its
// off-mesh links, and re-makes touched tiles the frame a cut switches.
// With a NavMeshBakeStore it loads the static part from the scene's baked
// file when that still matches the geometry, and builds (with one warning)
// when it does not. Agents find it by scene.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Signal.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshCut;
class NavMeshLink;
class NavMeshBuilder;

class NavMeshSurface : public Component {
 public:
  const char* typeName() const override { return "NavMeshSurface"; }

  NavMeshSettings settings;
  LayerMask layers = kAllLayers;  // objects on other layers are not baked in (doors: they have cuts)
  bool useColliders = true;       // bake the scene's static colliders too
  bool buildOnStart = true;
  bool showDebug = false;  // the renderer draws DebugLines() while set
  int maxTileBuildsPerFrame = 64;

  // Builds (again) from the scene as it is now. False, logged, when no mesh came of it.
  bool Build();
  enum class BakeState { Fresh, Missing, Stale, Damaged, NoStore, NoGeometry };
  // Rasterises the scene's static geometry and writes the baked file.
  bool Bake(std::string& error);
  // Whether the baked file matches the scene as it is; `detail` says why not.
  BakeState CheckBake(std::string& detail) const;
  // The baked file relative to the assets folder (empty without a store).
  std::string BakedMeshPath() const;
  bool loadedFromBake() const { return fromBake_; }
  // The game's re-scan of its navigation graph.
  bool Rescan() { return Build(); }

  NavMesh* mesh() const { return mesh_.get(); }
  // Goes up with every build and with every change of tiles or links, so
  // agents know their corridors are stale.
  unsigned revision() const { return revision_; }
  // No cut or link change waits to reach the tiles.
  bool upToDate() const { return pendingCuts_.empty() && pendingLinks_.empty() && !tilesDirty_; }
  Signal<> meshChanged;

  std::vector<NavDebugLine> DebugLines() const;  // mesh and links
  NavMeshLink* LinkComponent(unsigned id) const;

  // Cuts and links report their switches here.
  void RequestCutUpdate(NavMeshCut& cut);
  void RequestLinkUpdate(NavMeshLink& link);

  // The surface of `near`'s scene, else the active scene's, else any.
  static NavMeshSurface* Find(const Component& near);

  void Start() override;
  void LateUpdate() override;

 private:
  bool Mine(const Component& c) const;
  int GatherGeometry(NavMeshBuilder& builder) const;
  // The links a build would add, in the same order (so with the same ids).
  void GatherLinks(NavMeshBuilder& builder) const;
  std::string BakeFile() const;
  // The mesh from the baked file, or null (why in `why`) when it does not fit.
  std::unique_ptr<NavMesh> LoadBaked(const NavMeshBuilder& builder, std::string& why) const;
  void ApplyCuts();

  struct PendingCut {
    int id;
    Handle<NavMeshCut> cut;
  };
  struct PendingLink {
    unsigned id;
    Handle<NavMeshLink> link;
  };
  std::unique_ptr<NavMesh> mesh_;
  std::unordered_map<int, dtObstacleRef> obstacles_;
  std::vector<PendingCut> pendingCuts_;
  std::vector<PendingLink> pendingLinks_;
  std::vector<Handle<NavMeshLink>> linkComponents_;  // by link id - 1
  bool tilesDirty_ = false;
  bool fromBake_ = false;
  bool warnedBake_ = false;
  unsigned revision_ = 0;
  int nextCutId_ = 1;
};

}  // namespace engine
