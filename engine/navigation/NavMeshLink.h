#pragma once
// An off-mesh link authored in the scene: a ladder or a jump between two
// points near the mesh, one- or two-way. Its ends are read when the mesh is
// built; switching the component on and off opens and closes it at once.

#include "engine/core/Component.h"
#include "engine/navigation/NavTypes.h"

namespace engine {

class NavMeshSurface;

class NavMeshLink : public Component {
 public:
  const char* typeName() const override { return "NavMeshLink"; }

  Vec3 start{0};  // local points of the two ends
  Vec3 end{0, 0, 1};
  bool bidirectional = true;
  NavLinkKind kind = NavLinkKind::Ladder;
  float radius = 0.5f;  // how far from the mesh an end may lie

  Vec3 worldStart() const;
  Vec3 worldEnd() const;
  // 0 until a mesh has been built with this link.
  unsigned linkId() const { return linkId_; }
  NavLinkDesc Describe() const;

  void OnEnable() override { Notify(); }
  void OnDisable() override { Notify(); }

 private:
  friend class NavMeshSurface;
  void Notify();

  Handle<NavMeshSurface> surface_;
  unsigned linkId_ = 0;
};

}  // namespace engine
