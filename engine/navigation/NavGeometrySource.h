#pragma once
// Static level geometry for the navigation mesh: solid boxes and a triangle
// mesh, both in the local space of this object. The scene's navigation
// surface collects every one of these in its scene when it builds.

#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavGeometry.h"

namespace engine {

class NavGeometrySource : public Component, public NavGeometryProvider {
 public:
  struct Box {
    Vec3 center{0};
    Vec3 size{1};
  };

  const char* typeName() const override { return "NavGeometrySource"; }

  std::vector<Box> boxes;
  std::vector<Vec3> vertices;  // triangles: three indices each, walkable side by cross(b - a, c - a)
  std::vector<int> indices;

  void AppendNavGeometry(NavInputGeometry& out) const override;
};

}  // namespace engine
