#pragma once
// The neighbourhood, where every game starts and ends. A capture here costs
// no life: the neighbourhood just loads again. The start room, the window
// and rope, the tutorial hooks and the completion sequence grow here.

#include "game/gameplay/GamePlayController.h"

namespace velorin {

class GameplayControllerNeighborhood : public GamePlayController {
 public:
  const char* typeName() const override { return "GameplayControllerNeighborhood"; }

  void OnInitializeGameplay() override;
  // Fades out to the neighbourhood itself in 1 s.
  void OnGetCatchedCustom() override;

  static void Reflect(engine::TypeBuilder<GameplayControllerNeighborhood>& t);
};

}  // namespace velorin
