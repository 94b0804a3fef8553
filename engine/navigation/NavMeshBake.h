#pragma once
// The static part of a navigation mesh stored with its scene: the tile
// cache's rasterised layers, which are what a build spends its time on.
// Cuts and off-mesh links are not in it; they go on top when it is loaded,
// so doors and ladders work the same on a baked mesh as on a built one.
//
// The key is a hash of the settings and the input geometry: a scene whose
// static geometry changed no longer matches its baked mesh.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavTypes.h"

namespace engine {

// A tile's polygons as Detour made them from a stored layer, so that a load
// only adds them. `links` is the key of the off-mesh links the tile was made
// with (NavLinksKey over the layer's bounds): a tile whose links differ at
// load is made again from its layer.
struct NavBakedTile {
  int x = 0, z = 0, layer = 0;
  std::uint64_t links = 0;
  std::vector<unsigned char> data;  // empty: the layer makes no polygons
};

struct NavMeshBake {
  std::uint64_t key = 0;
  Vec3 boundsMin{0}, boundsMax{0};
  int tilesX = 0, tilesZ = 0;
  std::vector<std::vector<unsigned char>> layers;  // one stored tile layer each
  std::uint64_t linksKey = 0;                      // NavLinksKey of every link, for the check
  std::vector<NavBakedTile> tiles;                 // may be fewer than the layers, or none
};

// Positions are rounded to a millimetre first, so that two builds of the
// same scene agree even when their arithmetic differs in the last bit.
std::uint64_t NavBakeKey(const NavMeshSettings& settings, const NavInputGeometry& geometry);

// The links a tile within these bounds is made with (null bounds: all of them),
// down to the last bit of every field.
std::uint64_t NavLinksKey(const std::vector<NavLinkDesc>& links, const float* boundsMin = nullptr,
                          const float* boundsMax = nullptr);

// False, with the reason in `error`, when the file cannot be written.
bool WriteNavMeshBake(const std::string& path, const NavMeshBake& bake, std::string& error);
// False, with the reason in `error`, when the file is missing, damaged or
// of another version; `bake` is then left empty.
bool ReadNavMeshBake(const std::string& path, NavMeshBake& bake, std::string& error);

}  // namespace engine
