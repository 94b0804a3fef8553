#pragma once
// The rate button: a press goes to the router like any button, then the
// button turns itself off, swaps its "rate" content for a "thanks" one and
// remembers under "rategame" that the player has rated the game.

#include "game/ui/UIButtonBehaviour.h"

namespace velorin {

class RateButtonBehaviour : public UIButtonBehaviour {
 public:
  static constexpr const char* kRatedKey = "rategame";

  const char* typeName() const override { return "RateButtonBehaviour"; }

  engine::Handle<engine::GameObject> rateContent;
  engine::Handle<engine::GameObject> rateDoneContent;

  void OnClickUIButton() override;

  static void Reflect(engine::TypeBuilder<RateButtonBehaviour>& t);
};

}  // namespace velorin
