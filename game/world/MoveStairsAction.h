#pragma once
// A ladder or plank to drag into place: used once, it slides to its final
// place and the climbable ladder (its trigger and navigation link) appears.

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/InteractableItem.h"

namespace velorin {

class MoveStairsAction : public InteractableItem {
 public:
  static constexpr float kSlideTime = 3.0f;
  static constexpr const char* kDragSound = "drag_wood";

  const char* typeName() const override { return "MoveStairsAction"; }

  engine::Handle<engine::Transform> finalPosition;
  engine::Handle<engine::GameObject> ladder;
  InteractableItemName itemName = InteractableItemName::LADDER;
  InteractableItemData data;

  std::string localizedName() const override;
  std::string localizedInteractionName() const override;
  engine::ui::SpritePtr iconSprite() const override;
  void Interact() override;
  void Initialize() override;

  static void Reflect(engine::TypeBuilder<MoveStairsAction>& t);

 private:
  std::string nameKey_;
  std::string interactionKey_;
};

}  // namespace velorin
