#pragma once
// A gap to jump: two end points; used, the player jumps from the nearer
// one to the farther along an arc. While he is in the air his capsule is
// off, so nothing touches him and Rod's sight rays pass.

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/InteractableItem.h"

namespace velorin {

class JumpAction : public InteractableItem {
 public:
  static constexpr float kTakeOffDelay = 0.1f;
  static constexpr float kApproachDistance = 0.5f;
  static constexpr float kApproachTime = 0.25f;

  const char* typeName() const override { return "JumpAction"; }

  InteractableItemName interactableItemName = InteractableItemName::WALL;
  engine::Handle<engine::Transform> p1;
  engine::Handle<engine::Transform> p2;
  float jumpHeight = 1;
  float jumpDuration = 1;
  bool fixHeightToPlayer = false;
  float distanceForAutoMove = 0.5f;  // not read: the approach uses kApproachDistance
  bool interacting = false;

  std::string localizedName() const override;
  std::string localizedInteractionName() const override;
  void Interact() override;
  void Initialize() override;

  // The landing point: the end farther from the player (p2 on a tie).
  engine::Transform* GetNearestPoint() const;
  // The take-off point: the end nearer the player (p2 on a tie).
  engine::Transform* GetCurrentPoint() const;

  static void Reflect(engine::TypeBuilder<JumpAction>& t);

 private:
  engine::Routine OnJump();

  std::string nameKey_;
  std::string interactionKey_;
};

}  // namespace velorin
