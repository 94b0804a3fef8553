/*
 * Turns triangles and off-mesh links into a tiled Detour mesh in two halves. BuildLayers sorts the
 * triangles by tile and runs Recast on one tile after another, which gives byte blobs that each
 * start with a tile cache header. Assemble loads those blobs into a tile cache, then gets the
 * polygons of each layer from a stored tile or has the cache make them. Build chains the halves;
 * BuildBake does too, but keeps the polygons made and drops the mesh. The halves share only the
 * NavMeshBake, so Assemble needs the settings its layers were built with.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include <DetourAlloc.h>

#include "engine/core/Log.h"

namespace engine {

std::string NavMeshSettings::Validate() const {
  // Written as !(x > 0) so that NaN is refused too; x <= 0 would let it through.
  if (!(cellSize > 0) || !(cellHeight > 0)) return "the cell size and height must be above 0";
  if (!(agentRadius >= 0) || !(agentClimb >= 0)) return "the agent radius and climb must not be negative";
  // Keeps walkableHeight, which BuildLayers rounds up, at 3 cells or more, the least Recast
  // accepts.
  if (agentHeight < 3 * cellHeight) return "the agent height must be at least three cell heights";
  if (standingHeight < agentHeight) return "the standing height must not be below the agent height";
  if (!(maxSlope >= 0 && maxSlope < 90)) return "the maximum slope must be from 0 to below 90 degrees";
  // A layer's width and height are stored in single bytes, hence the limit of 255.
  if (tileSize < 8 || tileSize > 255) return "the tile size must be from 8 to 255 cells";
  if (maxObstacles < 1 || maxLayersPerTile < 1 || maxLayersPerTile > 32)
    return "there must be room for at least one cut and from 1 to 32 layers per tile";
  return {};
}

// Ids count from 1 in the order of adding, so 0 is not handed out; an id already set by the caller
// is overwritten.
unsigned NavMeshBuilder::AddLink(NavLinkDesc link) {
  link.id = unsigned(links_.size() + 1);
  links_.push_back(link);
  return link.id;
}

namespace {

// Limits the product, not each side: 256 x 64 tiles is as good as 128 x 128.
constexpr int kMaxTileGrid = 128 * 128;
constexpr int kQueryNodes = 4096;
// As many as a tile may hold (NavMeshSettings::maxLayersPerTile).
constexpr int kMaxLayersAtATile = 32;

// The smallest number of bits with 2^bits >= v: 1 gives 0, 5 and 8 give 3, 400 gives 9.
int Log2Ceil(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// Recast's objects must go back through its own free functions; with these deleters every early
// return in Rasterize releases them.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Cells whose open space above is lower than the standing height can only be
// crawled through.
void MarkCrouchArea(rcCompactHeightfield& chf, int standingCells) {
  // A column lists its floors as `count` spans from `index` on, and a span's h is the open height
  // above it in cells. Null spans stay null: giving them an area would undo the slope filter and
  // the erosion that ran before.
  for (int i = 0; i < chf.width * chf.height; ++i) {
    const rcCompactCell& c = chf.cells[i];
    for (unsigned s = c.index, e = c.index + c.count; s < e; ++s)
      if (chf.areas[s] != RC_NULL_AREA && int(chf.spans[s].h) < standingCells) chf.areas[s] = kNavAreaCrouch;
  }
}

// Working state for one BuildLayers call, reused from tile to tile: cfg's bounds, tris and areas
// are overwritten each time, the rest of cfg stays. It only refers to the settings and geometry,
// which must outlive it.
struct TileBuild {
  const NavMeshSettings& settings;
  const NavInputGeometry& geometry;
  rcConfig cfg{};
  int standingCells = 0;
  RecastLogContext ctx;
  std::vector<int> tris;
  std::vector<unsigned char> areas;

  // Fills the inside of solid boxes up to their top surface, whose own span
  // (from the top face) it then merges with, keeping that walkable.
  void FillSolids(rcHeightfield& hf) {
    for (const NavInputGeometry::Solid& solid : geometry.solids()) {
      if (solid.boundsMax.x < hf.bmin[0] || solid.boundsMin.x > hf.bmax[0] || solid.boundsMax.z < hf.bmin[2] ||
          solid.boundsMin.z > hf.bmax[2])
        continue;
      // The cells under the solid's bounds, clamped to the heightfield because a solid may reach
      // past the tile and its border.
      const int x0 = std::max(0, int((solid.boundsMin.x - hf.bmin[0]) / hf.cs));
      const int x1 = std::min(hf.width - 1, int((solid.boundsMax.x - hf.bmin[0]) / hf.cs));
      const int z0 = std::max(0, int((solid.boundsMin.z - hf.bmin[2]) / hf.cs));
      const int z1 = std::min(hf.height - 1, int((solid.boundsMax.z - hf.bmin[2]) / hf.cs));
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
          float lo, hi;
          // Sampled at the middle of the cell; a column the solid does not cover there is left
          // unfilled.
          if (!solid.ColumnAt(hf.bmin[0] + (float(x) + 0.5f) * hf.cs, hf.bmin[2] + (float(z) + 0.5f) * hf.cs, lo, hi))
            continue;
          // Heights become whole cells above the heightfield's floor, held within what a Recast
          // span can store. With cells of 0.1, a top at 1.05 gives 10.
          const int smin = std::clamp(int(std::floor((lo - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
          const int smax = std::clamp(int(std::floor((hi - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
          // A solid too thin to fill a cell is skipped. When spans merge and their tops are within
          // walkableClimb cells, Recast keeps the higher area value, so the null area used here
          // loses to the walkable top face.
          if (smax > smin)
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      RC_NULL_AREA, cfg.walkableClimb);
        }
    }
  }

  // Rasterises one tile column and appends its stored layers.
  bool Rasterize(const std::vector<int>& triangleIds, int tx, int tz, const Vec3& origin, dtTileCacheCompressor& comp,
                 std::vector<std::vector<unsigned char>>& out, std::string& error) {
    const float tileWorld = float(cfg.tileSize) * cfg.cs;
    const float border = float(cfg.borderSize) * cfg.cs;
    // The tile is grown by the border on each side, so that filters and erosion see the
    // neighbouring ground and don't take the tile's edge for a ledge or wall. With 48 cells of
    // 0.25 and a border of 5, tile 1 runs from 10.75 to 25.25 past the origin. The height range is
    // the whole geometry's for every tile.
    cfg.bmin[0] = origin.x + float(tx) * tileWorld - border;
    cfg.bmin[1] = geometry.boundsMin().y;
    cfg.bmin[2] = origin.z + float(tz) * tileWorld - border;
    cfg.bmax[0] = origin.x + float(tx + 1) * tileWorld + border;
    cfg.bmax[1] = geometry.boundsMax().y;
    cfg.bmax[2] = origin.z + float(tz + 1) * tileWorld + border;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
      error = "out of memory for a heightfield";
      return false;
    }
    tris.clear();
    for (int t : triangleIds)
      tris.insert(tris.end(),
                  {geometry.triangles()[t * 3], geometry.triangles()[t * 3 + 1], geometry.triangles()[t * 3 + 2]});
    const int nt = int(triangleIds.size());
    // Must be cleared for each tile: Recast only writes the areas of walkable triangles, so a
    // steep one would otherwise keep a value from the tile before.
    areas.assign(std::size_t(nt), 0);
    const float* verts = geometry.vertices().data();
    const int nv = geometry.vertexCount();
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb)) {
      error = "rasterising the triangles failed";
      return false;
    }
    // Has to come before the filters and the compact heightfield, or the hollow inside a box would
    // count as open space with a floor.
    FillSolids(*hf);
    // This filter can make spans walkable again, such as kerbs within the climb, while the next
    // two only take walkable spans away, so it runs first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    // The erosion pulls walkable ground back from walls and drops by the agent's radius, so later
    // steps can treat the agent as a point.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
      error = "building the compact heightfield failed";
      return false;
    }
    MarkCrouchArea(*chf, standingCells);

    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    // Floors above one another go to separate layers, and the border is cut off again here.
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) {
      error = "building the heightfield layers failed";
      return false;
    }
    for (int i = 0; i < lset->nlayers; ++i) {
      // Too many storeys is no error: the layers past the limit are dropped with a warning and the
      // tile goes on.
      if (i >= settings.maxLayersPerTile) {
        Log::Warning("Navigation", Str("tile ", tx, ",", tz, " has ", lset->nlayers, " storeys; only ",
                                       settings.maxLayersPerTile, " are kept"));
        break;
      }
      const rcHeightfieldLayer& layer = lset->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      // Tile caches lie flat in x and y, so the header's ty, miny and maxy hold the world's z.
      header.ty = tz;
      header.tlayer = i;
      for (int k = 0; k < 3; ++k) {
        header.bmin[k] = layer.bmin[k];
        header.bmax[k] = layer.bmax[k];
      }
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* data = nullptr;
      int size = 0;
      // Detour allocates the blob and puts the header in front of the layer's data; Assemble and
      // BuildBake read it back from there. The bytes are copied out, so Detour's buffer is freed
      // below.
      dtStatus s = dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &size);
      if (dtStatusFailed(s)) {
        error = "storing a tile layer failed";
        return false;
      }
      out.emplace_back(data, data + size);
      dtFree(data);
    }
    return true;
  }
};

// The stored tile for a layer, added as Detour would have made it. False when
// there is none, it was made with other links, or Detour refuses it (another
// version of Detour): the caller makes the tile from its layer then.
bool AddStoredTile(NavMesh& mesh, dtCompressedTileRef ref,
                   const std::map<std::array<int, 3>, const NavBakedTile*>& baked) {
  const dtCompressedTile* layer = mesh.cache().getTileByRef(ref);
  if (!layer || !layer->header) return false;
  const dtTileCacheLayerHeader& h = *layer->header;
  auto it = baked.find({h.tx, h.ty, h.tlayer});
  if (it == baked.end()) return false;
  const NavBakedTile& t = *it->second;
  // The key covers only links that matter within this layer's bounds, so changing a ladder
  // elsewhere doesn't cost this tile its stored polygons.
  if (t.links != NavLinksKey(mesh.links(), h.bmin, h.bmax)) return false;
  // Known to have no polygons: reported as done, so the caller doesn't try to make it.
  if (t.data.empty()) return true;
  auto* data = static_cast<unsigned char*>(dtAlloc(int(t.data.size()), DT_ALLOC_PERM));
  if (!data) return false;
  std::memcpy(data, t.data.data(), t.data.size());
  // With DT_TILE_FREE_DATA the mesh frees the buffer once it has taken the tile; when it refuses,
  // the buffer is still ours to free.
  if (dtStatusFailed(mesh.detour().addTile(data, int(t.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(std::string& error) const {
  NavMeshBake bake;
  if (!BuildLayers(bake, error)) return nullptr;
  return Assemble(settings_, bake, links_, error);
}

bool NavMeshBuilder::BuildLayers(NavMeshBake& bake, std::string& error) const {
  // Cleared first and filled only at the end, so a failure leaves the bake empty and not half
  // built.
  bake = {};
  if (std::string bad = settings_.Validate(); !bad.empty()) {
    error = "bad navigation settings: " + bad;
    return false;
  }
  if (geometry_.empty()) {
    error = "there is no walkable geometry";
    return false;
  }
  const NavMeshSettings& s = settings_;
  const Vec3 bmin = geometry_.boundsMin();
  const Vec3 bmax = geometry_.boundsMax();
  // Rounds to the nearest cell, then up to whole tiles. 10 units with cells of 0.3 are 33 cells,
  // which need 2 tiles of 32. Flat extents still get one tile.
  const int gridW = int((bmax.x - bmin.x) / s.cellSize + 0.5f);
  const int gridH = int((bmax.z - bmin.z) / s.cellSize + 0.5f);
  const int tilesX = std::max(1, (gridW + s.tileSize - 1) / s.tileSize);
  const int tilesZ = std::max(1, (gridH + s.tileSize - 1) / s.tileSize);
  if (tilesX * tilesZ > kMaxTileGrid) {
    error = Str("the geometry spans ", tilesX, " x ", tilesZ, " tiles, more than ", kMaxTileGrid,
                "; use bigger tiles or cells");
    return false;
  }

  TileBuild build{s, geometry_};
  rcConfig& cfg = build.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Each value is rounded to the stricter side: height and radius up, climb down. With cells 0.2
  // high, a height of 1.7 becomes 9 cells and a climb of 0.5 becomes 2.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.tileSize = s.tileSize;
  // The erosion needs a margin of the radius, and 3 cells more are padding. A radius of 2 gives a
  // border of 5, and a 48 cell tile is then 58 wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // The small step back stops a rounding error from adding a cell: 18.00001 gives 18, not 19.
  build.standingCells = int(std::ceil(s.standingHeight / s.cellHeight - 1e-4f));

  // Triangles by tile, each tile with its border, so a tile only looks at its own.
  std::vector<std::vector<int>> byTile(std::size_t(tilesX * tilesZ));
  const float tileWorld = float(s.tileSize) * s.cellSize;
  const float border = float(cfg.borderSize) * s.cellSize;
  const auto& v = geometry_.vertices();
  const auto& t = geometry_.triangles();
  for (int i = 0; i < geometry_.triangleCount(); ++i) {
    float minX = v[t[i * 3] * 3], maxX = minX, minZ = v[t[i * 3] * 3 + 2], maxZ = minZ;
    for (int k = 1; k < 3; ++k) {
      minX = std::min(minX, v[t[i * 3 + k] * 3]);
      maxX = std::max(maxX, v[t[i * 3 + k] * 3]);
      minZ = std::min(minZ, v[t[i * 3 + k] * 3 + 2]);
      maxZ = std::max(maxZ, v[t[i * 3 + k] * 3 + 2]);
    }
    // The triangle's box is widened by the border, so one near an edge is listed in several tiles.
    // With tiles of 12 and a border of 1.25, a triangle from 11 to 11.5 goes to tiles 0 and 1. The
    // clamps keep geometry on the outer edge inside the grid.
    const int x0 = std::max(0, int(std::floor((minX - border - bmin.x) / tileWorld)));
    const int x1 = std::min(tilesX - 1, int(std::floor((maxX + border - bmin.x) / tileWorld)));
    const int z0 = std::max(0, int(std::floor((minZ - border - bmin.z) / tileWorld)));
    const int z1 = std::min(tilesZ - 1, int(std::floor((maxZ + border - bmin.z) / tileWorld)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) byTile[std::size_t(z * tilesX + x)].push_back(i);
  }

  // Must be the same kind of compressor that Assemble gives the cache, or the layers could not be
  // read back.
  PassThroughCompressor compressor;
  NavMeshBake out;
  out.key = NavBakeKey(s, geometry_);
  out.boundsMin = bmin;
  out.boundsMax = bmax;
  out.tilesX = tilesX;
  out.tilesZ = tilesZ;
  for (int z = 0; z < tilesZ; ++z)
    for (int x = 0; x < tilesX; ++x) {
      const auto& ids = byTile[std::size_t(z * tilesX + x)];
      if (ids.empty()) continue;
      if (!build.Rasterize(ids, x, z, bmin, compressor, out.layers, error)) {
        error = Str("tile ", x, ",", z, ": ", error);
        return false;
      }
    }
  bake = std::move(out);
  return true;
}

std::unique_ptr<NavMesh> NavMeshBuilder::Assemble(const NavMeshSettings& s, const NavMeshBake& bake,
                                                  std::vector<NavLinkDesc> links, std::string& error) {
  return Assemble(s, bake, std::move(links), error, nullptr);
}

std::unique_ptr<NavMesh> NavMeshBuilder::Assemble(const NavMeshSettings& s, const NavMeshBake& bake,
                                                  std::vector<NavLinkDesc> links, std::string& error,
                                                  std::vector<NavBakedTile>* record) {
  // Checked again because this is static and may be given settings that BuildLayers has not seen.
  if (std::string bad = s.Validate(); !bad.empty()) {
    error = "bad navigation settings: " + bad;
    return nullptr;
  }
  const Vec3 bmin = bake.boundsMin;
  const int tilesX = bake.tilesX, tilesZ = bake.tilesZ;
  if (tilesX < 1 || tilesZ < 1 || tilesX * tilesZ > kMaxTileGrid) {
    error = Str("a grid of ", tilesX, " x ", tilesZ, " tiles is not usable");
    return nullptr;
  }

  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = s;
  mesh->bmin_ = bmin;
  mesh->bmax_ = bake.boundsMax;
  mesh->tilesX_ = tilesX;
  mesh->tilesZ_ = tilesZ;
  // The cache keeps plain pointers to these three, so the mesh owns them and they must live as
  // long as the cache does.
  mesh->alloc_ = std::make_unique<dtTileCacheAlloc>();
  mesh->compressor_ = std::make_unique<PassThroughCompressor>();
  mesh->process_ = std::make_unique<NavTileProcess>();
  mesh->process_->links = std::move(links);
  mesh->process_->record = record;

  const int maxStoredTiles = tilesX * tilesZ * s.maxLayersPerTile;
  dtTileCacheParams tcp{};
  tcp.orig[0] = bmin.x;
  tcp.orig[1] = bmin.y;
  tcp.orig[2] = bmin.z;
  tcp.cs = s.cellSize;
  tcp.ch = s.cellHeight;
  tcp.width = s.tileSize;
  tcp.height = s.tileSize;
  // In world units here, unlike the cell counts in rcConfig.
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.agentClimb;
  tcp.maxSimplificationError = s.maxSimplificationError;
  tcp.maxTiles = maxStoredTiles;
  tcp.maxObstacles = s.maxObstacles;
  mesh->cache_ = dtAllocTileCache();
  if (!mesh->cache_ ||
      dtStatusFailed(mesh->cache_->init(&tcp, mesh->alloc_.get(), mesh->compressor_.get(), mesh->process_.get()))) {
    error = "the tile cache could not be set up";
    return nullptr;
  }

  // Polygon references have 22 bits for the tile and the polygon index.
  const int tileBits = std::min(Log2Ceil(unsigned(maxStoredTiles)), 14);
  // Tiles take at most 14 bits, which leaves polygons 8 or more. A 10 x 10 grid with 4 layers
  // stores 400 tiles: 9 bits, and 13 for up to 8192 polygons a tile.
  const int polyBits = 22 - tileBits;
  dtNavMeshParams nmp{};
  nmp.orig[0] = bmin.x;
  nmp.orig[1] = bmin.y;
  nmp.orig[2] = bmin.z;
  nmp.tileWidth = float(s.tileSize) * s.cellSize;
  nmp.tileHeight = float(s.tileSize) * s.cellSize;
  nmp.maxTiles = 1 << tileBits;
  nmp.maxPolys = 1 << polyBits;
  mesh->nav_ = dtAllocNavMesh();
  if (!mesh->nav_ || dtStatusFailed(mesh->nav_->init(&nmp))) {
    error = "the navigation mesh could not be set up";
    return nullptr;
  }
  mesh->query_ = dtAllocNavMeshQuery();
  if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->nav_, kQueryNodes))) {
    error = "the navigation query could not be set up";
    return nullptr;
  }

  for (const std::vector<unsigned char>& layer : bake.layers) {
    // A stored layer names its own tile: one outside the grid is damage.
    dtTileCacheLayerHeader header;
    if (layer.size() < sizeof header) {
      error = "a stored tile layer is too short";
      return nullptr;
    }
    // Copied out because the bytes need not be aligned for the header; the size check above keeps
    // the copy within the blob.
    std::memcpy(&header, layer.data(), sizeof header);
    if (header.tx < 0 || header.tx >= tilesX || header.ty < 0 || header.ty >= tilesZ) {
      error = Str("a stored tile layer lies outside the ", tilesX, " x ", tilesZ, " grid");
      return nullptr;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(int(layer.size()), DT_ALLOC_PERM));
    if (!data) {
      error = "out of memory for a tile layer";
      return nullptr;
    }
    std::memcpy(data, layer.data(), layer.size());
    // As with mesh tiles, the cache owns the buffer only once it has accepted it.
    if (dtStatusFailed(mesh->cache_->addTile(data, int(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(data);
      error = "a stored tile layer was refused (damaged, or the tile cache is full)";
      return nullptr;
    }
  }
  std::map<std::array<int, 3>, const NavBakedTile*> baked;
  // Points into the caller's bake, which outlives the map. If two tiles name the same place, the
  // later one is used.
  for (const NavBakedTile& t : bake.tiles) baked[{t.x, t.z, t.layer}] = &t;
  // The order Detour's own buildNavMeshTilesAt takes, so every tile and
  // polygon gets the same reference whether it was stored or made here.
  for (int z = 0; z < tilesZ; ++z)
    for (int x = 0; x < tilesX; ++x) {
      dtCompressedTileRef refs[kMaxLayersAtATile];
      const int count = mesh->cache_->getTilesAt(x, z, refs, kMaxLayersAtATile);
      for (int i = 0; i < count; ++i) {
        if (AddStoredTile(*mesh, refs[i], baked)) continue;
        ++mesh->tilesMadeAtLoad_;
        if (dtStatusFailed(mesh->cache_->buildNavMeshTile(refs[i], mesh->nav_))) {
          error = Str("tile ", x, ",", z, ": making its polygons failed");
          return nullptr;
        }
      }
    }
  mesh->process_->record = nullptr;  // tiles a cut makes again later are not the bake's
  return mesh;
}

bool NavMeshBuilder::BuildBake(NavMeshBake& bake, std::string& error) const {
  if (!BuildLayers(bake, error)) return false;
  std::vector<NavBakedTile> made;
  // BuildLayers left bake.tiles empty, so Assemble finds nothing stored and makes every layer's
  // tile, recording it in `made`. The mesh itself is dropped. On failure the bake still holds its
  // layers, so use it only after true.
  if (!Assemble(settings_, bake, links_, error, &made)) return false;
  // A layer that made no polygons is stored empty, so a load need not try it.
  std::map<std::array<int, 3>, NavBakedTile*> byPlace;
  for (NavBakedTile& t : made) byPlace[{t.x, t.z, t.layer}] = &t;
  for (const std::vector<unsigned char>& layer : bake.layers) {
    dtTileCacheLayerHeader header;
    // Needs no size check: Assemble has just refused any layer shorter than a header.
    std::memcpy(&header, layer.data(), sizeof header);
    NavBakedTile t;
    if (auto it = byPlace.find({header.tx, header.ty, header.tlayer}); it != byPlace.end())
      t = std::move(*it->second);
    else
      t = {header.tx, header.ty, header.tlayer, NavLinksKey(links_, header.bmin, header.bmax), {}};
    // Gives one entry per layer, in the layers' order.
    bake.tiles.push_back(std::move(t));
  }
  bake.linksKey = NavLinksKey(links_);
  return true;
}

}  // namespace engine
