#pragma once
// Static colliders as navigation geometry: the level's floors, walls and
// furniture are baked into the navigation mesh without a second copy of
// their shapes. Boxes are solid; triangle meshes are surfaces. Triggers,
// character capsules and colliders that move with a rigid body are left out
// (doors and loose props cut the mesh with NavMeshCut instead).

namespace engine {

class Collider;
class NavInputGeometry;

// Whether `collider` belongs in a navigation mesh as static geometry.
bool IsStaticNavGeometry(const Collider& collider);
// Adds the collider's shape in world space; false when its kind adds nothing.
bool AppendColliderGeometry(const Collider& collider, NavInputGeometry& out);

}  // namespace engine
