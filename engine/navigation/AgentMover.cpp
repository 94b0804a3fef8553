/*
 * Slides an agent's feet along the navigation mesh, starting each step from a remembered polygon.
 * Move looks the polygon up again when it is unset or no longer valid, and applies the plain delta
 * when there is no mesh or no polygon nearby. Warp clears it, so the next Move searches at the new
 * place.
 */
#include "engine/navigation/AgentMover.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

Vec3 SurfaceMover::Move(const Vec3& delta) {
  Transform* t = agent_.transform();
  Vec3 from = t->position();
  const Vec3 target = from + delta;
  NavMesh* mesh = agent_.navMesh();
  const dtQueryFilter& filter = agent_.queryFilter();
  if (mesh && (!ref_ || !mesh->detour().isValidPolyRef(ref_))) {
    const float r = agent_.capsule().radius;
    Vec3 nearest;
    if (mesh->FindNearest(from, Vec3(r * 2 + 0.5f, agent_.capsule().height, r * 2 + 0.5f), filter, ref_, nearest))
      from = nearest;
  }
  if (!mesh || !ref_) {
    t->SetPosition(target);
    return target;
  }
  float result[3];
  dtPolyRef visited[16];
  int nvisited = 0;
  mesh->query().moveAlongSurface(ref_, &from.x, &target.x, &filter, result, visited, &nvisited, 16);
  // The last polygon visited is where the step ended, so the next step starts there.
  if (nvisited > 0) ref_ = visited[nvisited - 1];
  Vec3 feet(result[0], result[1], result[2]);
  // moveAlongSurface does not project its result onto the surface, so the height is looked up
  // separately.
  feet.y = mesh->HeightOn(ref_, feet);
  t->SetPosition(feet);
  return feet;
}

void SurfaceMover::Warp(const Vec3& position) {
  agent_.transform()->SetPosition(position);
  ref_ = 0;
}

}  // namespace engine
