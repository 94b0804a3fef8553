#pragma once
// The menu's entry point of the play button: starts a new game through the
// game manager.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class FirstMenuController : public engine::Component {
 public:
  static inline FirstMenuController* instance = nullptr;

  const char* typeName() const override { return "FirstMenuController"; }

  // "playsettings_clickplay".
  void OnLoadGame();

  void Awake() override;
  void OnDestroy() override;
  ~FirstMenuController() override;
};

}  // namespace velorin
