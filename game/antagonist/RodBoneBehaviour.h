#pragma once
// One of Rod's ragdoll bones: the kart running into it hurts him as it does
// running into his capsule.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace velorin {

class RodBehaviour;

class RodBoneBehaviour : public engine::Component {
 public:
  const char* typeName() const override { return "RodBoneBehaviour"; }

  engine::Handle<RodBehaviour> rod;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace velorin
