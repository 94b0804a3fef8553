#pragma once
// A hiding place (wardrobe, box, bed): a trigger volume the player stands
// in to be offered the hide button, a camera point inside, and the point
// outside where the player steps out and where Rod comes to look when he
// saw the player hide.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class HiddingPlaceBehaviour : public engine::Component {
 public:
  const char* typeName() const override { return "HiddingPlaceBehaviour"; }

  bool isHiddenHere = false;
  engine::Handle<engine::Transform> camPosition;               // view while hidden
  engine::Handle<engine::Transform> enemiePositionToDiscover;  // exit point, and where Rod looks

  // The hide button: the player hides here.
  void OnHide();
  // The hide button again: the player steps out at enemiePositionToDiscover.
  void OnExitHide();

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<HiddingPlaceBehaviour>& t);
};

}  // namespace velorin
