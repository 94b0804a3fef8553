/*
 * Chooses which colliders count as fixed level geometry and turns their shapes into navigation
 * input. The two functions are independent: appending does not repeat the static test, so a caller
 * that wants only static shapes has to ask first.
 */
#include "engine/navigation/ColliderNavGeometry.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

bool IsStaticNavGeometry(const Collider& collider) {
  if (collider.isTrigger || !collider.isActiveAndEnabled() || collider.destroying()) return false;
  // Tested by type, because a controller without a rigid body would pass the test below.
  if (dynamic_cast<const CharacterController*>(&collider)) return false;
  return collider.attachedRigidbody() == nullptr;
}

bool AppendColliderGeometry(const Collider& collider, NavInputGeometry& out) {
  const Mat4 toWorld = collider.transform()->localToWorldMatrix();
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    // A box needs extent on all three axes: a size of (4, 0, 4) adds nothing.
    if (box->size.x <= 0 || box->size.y <= 0 || box->size.z <= 0) return false;
    out.AddBox(toWorld, box->center, box->size);
    return true;
  }
  if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
    if (mesh->triangles().empty()) return false;
    std::vector<Vec3> vertices = mesh->vertices();
    // The centre offset is in local space, so it is added before toWorld is applied.
    for (Vec3& v : vertices) v += mesh->center;
    std::vector<int> indices(mesh->triangles().begin(), mesh->triangles().end());
    std::string error;
    // A mesh that is refused is logged under its object's name and reported as false, so the
    // caller can carry on with other colliders.
    if (!out.AddMesh(toWorld, vertices, indices, error)) {
      Log::Error("Navigation", Str("MeshCollider '", collider.gameObject()->name(), "': ", error,
                                   "; it is left out of the navigation mesh"));
      return false;
    }
    return true;
  }
  return false;  // spheres and capsules are props, not level geometry
}

}  // namespace engine
