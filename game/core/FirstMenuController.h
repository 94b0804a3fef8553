#pragma once
// The menu's entry point of the play button: starts a new game through the
// game manager.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class FirstMenuController : public engine::Component, public ManagerInstance<FirstMenuController> {
 public:
  const char* typeName() const override { return "FirstMenuController"; }

  // "playsettings_clickplay".
  void OnLoadGame();

  void Awake() override;
  void OnDestroy() override;
  ~FirstMenuController() override;
};

}  // namespace velorin
