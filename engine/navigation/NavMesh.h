#pragma once
// A built navigation mesh: Detour's tiled mesh, the tile cache that re-makes
// tiles when cuts (box obstacles) switch, the query object, and the off-mesh
// links baked into it. Made by NavMeshBuilder; owned by a NavMeshSurface.

#include <cstdint>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavTypes.h"
#include "engine/navigation/TileCacheSupport.h"

namespace engine {

struct NavPathOptions {
  Vec3 startExtents{1.0f, 2.0f, 1.0f};  // how far the start may be from the mesh
  Vec3 endExtents{2.0f, 4.0f, 2.0f};    // the first search box around the destination (then four times it)
  // A destination within this (horizontally) of the mesh, and on or a little
  // above it, counts as on it: if the way there is blocked there is no path.
  // Any other resolves to the nearest reachable point.
  float onMeshDistance = 0.5f;
  bool allowPartial = false;  // follow a blocked way as far as it goes
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& settings() const { return settings_; }
  const dtNavMesh& detour() const { return *nav_; }
  dtNavMesh& detour() { return *nav_; }
  // The query keeps search state, so it is handed out mutable; one thread only.
  dtNavMeshQuery& query() const { return *query_; }
  Vec3 boundsMin() const { return bmin_; }
  Vec3 boundsMax() const { return bmax_; }
  int tilesX() const { return tilesX_; }
  int tilesZ() const { return tilesZ_; }

  // The nearest point of the mesh within halfExtents of `point`.
  bool FindNearest(const Vec3& point, const Vec3& halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
                   Vec3& nearest) const;
  NavPath FindPath(const Vec3& from, const Vec3& to, const dtQueryFilter& filter,
                   const NavPathOptions& options = {}) const;
  // Height of the mesh under `point` on polygon `ref`, or point.y when unknown.
  float HeightOn(dtPolyRef ref, const Vec3& point) const;

  std::uint8_t AreaOf(dtPolyRef ref) const;
  bool IsLink(dtPolyRef ref) const;
  const NavLinkDesc* LinkOf(dtPolyRef ref) const;
  const std::vector<NavLinkDesc>& links() const { return process_->links; }
  void SetLinkEnabled(unsigned id, bool enabled);
  int polyCount() const;
  // Tiles made from their layers when the mesh was put together, not taken
  // as stored (all of them without a baked file).
  int tilesMadeAtLoad() const { return tilesMadeAtLoad_; }
  const dtTileCache& cache() const { return *cache_; }

  // Cuts. Busy: the cache's request queue is full this frame; try again.
  enum class ObstacleResult { Added, Busy, Failed };
  ObstacleResult AddBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawRadians, dtObstacleRef& ref);
  bool RemoveObstacle(dtObstacleRef ref);  // false: busy, try again
  // Stored tiles a box would touch; the cache cuts at most DT_MAX_TOUCHED_TILES.
  int TilesUnder(const Vec3& center, const Vec3& halfExtents, float yawRadians) const;
  // Re-makes tiles touched by obstacle changes, up to maxTileBuilds of them.
  // Returns true when nothing is left to do.
  bool Update(int maxTileBuilds);

 private:
  friend class NavMeshBuilder;
  NavMesh() = default;
  // True when the search reached endRef; polys holds what was found.
  bool Search(dtPolyRef startRef, const Vec3& startPos, dtPolyRef endRef, const Vec3& endPos,
              const dtQueryFilter& filter, std::vector<dtPolyRef>& polys) const;

  NavMeshSettings settings_;
  Vec3 bmin_{0}, bmax_{0};
  int tilesX_ = 0, tilesZ_ = 0;
  std::unique_ptr<dtTileCacheAlloc> alloc_;
  std::unique_ptr<PassThroughCompressor> compressor_;
  std::unique_ptr<NavTileProcess> process_;
  dtTileCache* cache_ = nullptr;
  dtNavMesh* nav_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  int tilesMadeAtLoad_ = 0;
};

}  // namespace engine
