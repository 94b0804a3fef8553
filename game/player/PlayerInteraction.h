#pragma once
// What the player is aiming at. Every frame a ray from the main camera
// finds the interactable in front of the player; within reach, and while it
// is available, it becomes the target: the HUD shows its name, the interact
// button with its caption and its icon. The aimed point is kept for
// throwing a dropped item at it. The HUD's hold-to-interact loader reports
// back here when it completes.
//
// It also holds the desktop key map, polled once a frame on the desktop
// build, and the screenshot key.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace velorin {

class InteractableItem;

class PlayerInteraction : public engine::Component {
 public:
  // Held on the desktop path, it frees the cursor for the HUD's buttons.
  static constexpr const char* kFreeCursorKey = "left alt";
  // Registered by the player controller at each scene start.
  static inline PlayerInteraction* instance = nullptr;

  const char* typeName() const override { return "PlayerInteraction"; }

  bool canInteract = true;
  float interactionDistance = 1.5f;        // reach, metres
  float interactionCheckDistance = 10.0f;  // length of the aiming ray
  engine::LayerMask interactionLayers = 0;
  bool debugInteraction = false;
  // Polls the desktop key map every frame (the desktop build).
  bool pollDesktopKeys = true;
  std::string testInteractionLog;

  engine::Vec3 lastHitPosition{0};  // zero when the last ray hit nothing
  bool hasInteraction = false;
  engine::Handle<InteractableItem> currentInteractionItem;  // kept when the aim is lost
  engine::Handle<InteractableItem> lastInteractionItem;     // the one the HUD shows
  engine::RaycastHit lastInteractionHit;

  // The transform the ray starts from (the player's main camera).
  engine::Transform* interactionOrigin() const { return interactionOrigin_.get(); }
  void SetInteractionOrigin(engine::Transform* origin);

  void CheckInteraction();
  void UpdateInteraction();
  void DebugInteraction();
  // The HUD's loader completed.
  void OnActionLoaded();
  // Cursor locked on the desktop path, free with the touch controls.
  void UpdateCursorByInputMode();
  // The desktop key map, once.
  void PCInput();
  // Writes a screenshot into the data folder.
  void Capture();
  void OnStartGameplay() { instance = this; }

  // "velorin_" + the local date and time with "/" -> "-", " " -> "_", ":" -> "-" + ".png".
  static std::string ScreenshotFileName(const std::string& localDateTime);

  static void Reflect(engine::TypeBuilder<PlayerInteraction>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~PlayerInteraction() override;

 private:
  engine::Handle<engine::Transform> interactionOrigin_;
};

}  // namespace velorin
