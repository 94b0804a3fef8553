#pragma once
// An interaction that moves the player along an authored passage instead
// of letting him walk: down the rope from the start room's window, through
// a window. It holds a forward and a reverse passage, picks the one whose
// start is nearer to the player and hands it to the scene's host (the
// gameplay controller), which plays it as a short in-game cut-scene.

#include <string>

#include "engine/core/Math.h"
#include "game/world/AnimationActionData.h"
#include "game/world/InteractableItem.h"
#include "game/world/InteractableItemData.h"

namespace velorin {

enum class ActionAnimationName : int { WINDOW_ROPE_TRANSITION = 0, WINDOW_JUMP = 1 };

class UseAnimationAction : public InteractableItem {
 public:
  const char* typeName() const override { return "UseAnimationAction"; }

  InteractableItemName interactableItemName = InteractableItemName::VENTANA;
  ActionAnimationName actionAnimationName = ActionAnimationName::WINDOW_ROPE_TRANSITION;
  AnimationActionData forwardAnimation;
  AnimationActionData reverseAnimation;

  std::string localizedName() const override;
  std::string localizedInteractionName() const override;
  std::string localizedTryInteractionName() const override;
  void Interact() override;
  void Initialize() override;

  // The forward passage when its start is strictly nearer to the player, else the reverse.
  const AnimationActionData& GetCurrentAnimation() const;
  void OnStartAnimation();
  void OnEndAnimation();
  // Activates the object and makes it available (a puzzle opened the way).
  void OnMakeItAvailable();

  // Authoring aids: preview the forward passage's ends with the "PlayerCam" camera.
  void SetCameraAtStart();
  void SetCameraAtEnd();
  void SetCameraToDefaultPositionAndRotation();

  static void Reflect(engine::TypeBuilder<UseAnimationAction>& t);

 private:
  void SaveCameraAndMoveTo(const engine::Handle<engine::Transform>& point);

  engine::TermKey nameKey_;
  engine::TermKey interactionKey_;
  engine::TermKey tryInteractionKey_;
  engine::Vec3 cameraPositionTemp_{0};
  engine::Vec3 cameraEulerTemp_{0};
};

// An authoring aid for the passages of a UseAnimationAction: it records its
// own pose, moves onto a passage's points and back. No gameplay code uses it.
class CutSceneHelper : public engine::Component {
 public:
  const char* typeName() const override { return "CutSceneHelper"; }

  engine::Vec3 startLocalPosition{0}, startLocalForward{0}, endLocalPosition{0}, endLocalForward{0};
  engine::Handle<UseAnimationAction> cutscene;
  engine::Vec3 defaultPosition{0}, defaultRotation{0};
  bool initialized = false;
  bool cutSceneStarted = false;
  bool cutSceneEnabledOnStart = false;

  void Init();
  void RevertInit() { initialized = false; }
  void StartCutScene();
  void EndCutScene();
  void CancelCutScene() { EndCutScene(); }
  void SetForwardStartPosition();
  void SetForwardEndPosition();
  void SetReverseStartPosition();
  void SetReverseEndPosition();
  bool CheckData();

  static void Reflect(engine::TypeBuilder<CutSceneHelper>& t);

 private:
  void AttachTo(const AnimationActionData& passage, bool atEnd);
  int siblingIndex_ = 0;
};

void RegisterAnimationActionTypes(engine::TypeRegistry& types);

}  // namespace velorin
