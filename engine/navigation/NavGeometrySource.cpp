/*
 * Feeds one component's boxes and triangles into the shared geometry; an invalid box is skipped
 * alone, while invalid mesh data drops the component's whole mesh.
 */
#include "engine/navigation/NavGeometrySource.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void NavGeometrySource::AppendNavGeometry(NavInputGeometry& out) const {
  const Mat4 toWorld = transform()->localToWorldMatrix();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    // A NaN or infinity in one term makes the whole sum non-finite, so one test covers six
    // numbers.
    bool finite = std::isfinite(b.center.x + b.center.y + b.center.z + b.size.x + b.size.y + b.size.z);
    if (!finite || b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) {
      LogWarning(Str("NavGeometrySource '", gameObject()->name(), "': box ", i,
                     " has an empty or invalid size; it is left out of the navigation mesh"));
      continue;
    }
    out.AddBox(toWorld, b.center, b.size);
  }
  if (vertices.empty() && indices.empty()) return;
  std::string error;
  if (!out.AddMesh(toWorld, vertices, indices, error))
    LogError(Str("NavGeometrySource '", gameObject()->name(), "': ", error,
                 "; its triangles are left out of the navigation mesh"));
}

}  // namespace engine
