#pragma once
// Walks a path-following agent with the physics character controller on its
// object: walls, steps and other bodies stop it as they stop the player.
// The object's origin is the agent's feet, so the controller's centre sits
// half its height above it.

#include "engine/core/Handle.h"
#include "engine/navigation/AgentMover.h"

namespace engine {

class CharacterController;

class CharacterMover final : public AgentMover {
 public:
  explicit CharacterMover(CharacterController& controller);

  CharacterController* controller() const { return controller_.get(); }

  Vec3 Move(const Vec3& delta) override;
  void Warp(const Vec3& position) override;
  bool grounded() const override;
  void SetCapsule(const AgentCapsule& capsule) override;

 private:
  Handle<CharacterController> controller_;
};

}  // namespace engine
