#include "engine/navigation/NavMeshLink.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

Vec3 NavMeshLink::worldStart() const {
  return transform()->TransformPoint(start);
}
Vec3 NavMeshLink::worldEnd() const {
  return transform()->TransformPoint(end);
}

NavLinkDesc NavMeshLink::Describe() const {
  NavLinkDesc d;
  d.start = worldStart();
  d.end = worldEnd();
  d.radius = radius;
  d.bidirectional = bidirectional;
  d.kind = kind;
  d.enabled = isActiveAndEnabled();
  return d;
}

void NavMeshLink::Notify() {
  if (!surface_) surface_ = NavMeshSurface::Find(*this);
  if (NavMeshSurface* s = surface_.get()) s->RequestLinkUpdate(*this);
}

}  // namespace engine
