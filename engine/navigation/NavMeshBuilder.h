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

namespace engine {

class NavMeshBuilder {
 public:
  explicit NavMeshBuilder(NavMeshSettings settings = {}) : settings_(settings) {}

  NavInputGeometry& geometry() { return geometry_; }
  void AddGeometry(const NavGeometryProvider& provider) { provider.AppendNavGeometry(geometry_); }
  // Returns the id the link gets in the mesh.
  unsigned AddLink(NavLinkDesc link);

  std::unique_ptr<NavMesh> Build(std::string& error) const;

 private:
  NavMeshSettings settings_;
  NavInputGeometry geometry_;
  std::vector<NavLinkDesc> links_;
};

}  // namespace engine
