#pragma once
// Builds a tiled navigation mesh with its tile cache from triangle geometry
// and off-mesh links:
//
//   NavMeshBuilder builder(settings);
//   for (auto* p : providers) builder.AddGeometry(*p);
//   builder.AddLink(ladder);
//   std::string error;
//   std::unique_ptr<NavMesh> mesh = builder.Build(error);  // null: error says why

#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"

namespace engine {

class NavMeshBuilder {
 public:
  explicit NavMeshBuilder(NavMeshSettings settings = {}) : settings_(settings) {}

  NavInputGeometry& geometry() { return geometry_; }
  const NavInputGeometry& geometry() const { return geometry_; }
  void AddGeometry(const NavGeometryProvider& provider) { provider.AppendNavGeometry(geometry_); }
  // Returns the id the link gets in the mesh.
  unsigned AddLink(NavLinkDesc link);

  std::unique_ptr<NavMesh> Build(std::string& error) const;
  // The slow half of a build: the static geometry rasterised into the
  // tile cache's layers, ready to be stored.
  bool BuildLayers(NavMeshBake& bake, std::string& error) const;
  // The layers and the tiles Detour makes from them with this builder's
  // links: what a scene's baked file holds.
  bool BuildBake(NavMeshBake& bake, std::string& error) const;
  // The quick half: a mesh from stored layers, with these links. A stored
  // tile made with the same links is added as it is; any other tile is made
  // from its layer, so the mesh is the same either way.
  static std::unique_ptr<NavMesh> Assemble(const NavMeshSettings& settings, const NavMeshBake& bake,
                                           std::vector<NavLinkDesc> links, std::string& error);
  const std::vector<NavLinkDesc>& links() const { return links_; }

 private:
  // `record`, when set, keeps every tile made (baking).
  static std::unique_ptr<NavMesh> Assemble(const NavMeshSettings& settings, const NavMeshBake& bake,
                                           std::vector<NavLinkDesc> links, std::string& error,
                                           std::vector<NavBakedTile>* record);
  NavMeshSettings settings_;
  NavInputGeometry geometry_;
  std::vector<NavLinkDesc> links_;
};

}  // namespace engine
