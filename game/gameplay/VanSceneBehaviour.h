#pragma once
// The van standing in a location, as the scene uses it: the seat where a
// player arriving by van is put, its rear double door (shut before it drives
// off) and its radio, which plays when the van has brought the player here.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class DoubleDoor;

class VanSceneBehaviour : public engine::Component, public ManagerInstance<VanSceneBehaviour> {
 public:
  static constexpr const char* kMusicGroup = "van_music";

  const char* typeName() const override { return "VanSceneBehaviour"; }

  // Authored.
  engine::Handle<engine::Transform> playerStartPosition;  // the seat
  engine::Handle<DoubleDoor> door;                        // the rear doors

  // Closes the rear doors when they stand open.
  void CloseDoorsBeforeLeaving();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~VanSceneBehaviour() override;

  static void Reflect(engine::TypeBuilder<VanSceneBehaviour>& t);
};

}  // namespace velorin
