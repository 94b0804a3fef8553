#pragma once
// Puts the persistent player in place when play starts in a gameplay
// scene: at the scene's start point in the neighbourhood and in the shed
// after a capture, on the van's seat everywhere else (he came by van);
// re-arms him 0.1 s later. Parks him when the scene is left.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class PlayerController;
class WayPointsZoneBehaviour;

class PlayerSceneController : public engine::Component, public ManagerInstance<PlayerSceneController> {
 public:
  static constexpr float kActivationDelay = 0.1f;

  const char* typeName() const override { return "PlayerSceneController"; }

  // The scene's start point; the van's seat once the player has arrived by van.
  engine::Handle<engine::Transform> startPosition;
  engine::Handle<WayPointsZoneBehaviour> startZone;
  engine::Handle<PlayerController> controller;

  void StartPlayerInNewScene();
  // The delayed call "UpdateController": the player wakes at the start point.
  void UpdateController();
  void PreparePlayerForChangeScene();

  void Awake() override;
  void OnDestroy() override;
  ~PlayerSceneController() override;

  static void Reflect(engine::TypeBuilder<PlayerSceneController>& t);
};

}  // namespace velorin
