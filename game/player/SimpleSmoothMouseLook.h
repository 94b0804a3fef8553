#pragma once
// The first-person look rig. It keeps a desired yaw and pitch, changes them
// from touch drags (LookInputZone) or, on the desktop path, from the mouse,
// eases the camera towards them and turns the player's body with the yaw.
// It also puts the rig where the game needs it: into a hiding place, at the
// end of a scripted animation action, onto the kart, and facing Rod at the
// moment of capture.
//
// The component's own transform is the rig (the player's main camera
// object, placed at the eyes by the player controller). One instance lives
// for the whole run.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "game/core/GameEvents.h"
#include "game/core/SettingsConnection.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class HiddingPlaceBehaviour;

class SimpleSmoothMouseLook : public engine::Component,
                              public ManagerInstance<SimpleSmoothMouseLook, InstancePolicy::FirstWins> {
 public:
  // The pitch never leaves -88..88 degrees.
  static constexpr float kPitchLimit = 88.0f;
  // Mouse axes are scaled by this before the sensitivity.
  static constexpr float kMouseAxisScale = 25.0f;
  // A pad's stick pushed fully turns kStickLookScale x sensitivity degrees a
  // second: 180 at the default sensitivity of 15.
  static constexpr float kStickLookScale = 12.0f;
  // Easing speed of the camera rotation, per second.
  static constexpr float kEaseSpeed = 20.0f;

  const char* typeName() const override { return "SimpleSmoothMouseLook"; }

  float sensivityValue = 15.0f;                    // from the game manager's sensibility
  engine::Handle<engine::Transform> player;        // the body turned by the yaw
  engine::Handle<engine::Transform> camTransform;  // eased towards the desired angles
  float desiredX = 0;                              // yaw, degrees
  float desiredY = 0;                              // pitch, degrees, within +-88
  float maxX = 0, minX = 0, minY = 0, maxY = 0;    // not used: the pitch limits are fixed
  bool canLook = true;
  bool invertY = false;
  engine::Handle<engine::Transform> mCam;  // the camera among the rig's children

  // The game manager's sensibility, read again.
  void UpdateSensibility();
  // Rig to the player's eyes, yaw from the player's body, camera at once.
  void Initialize();
  // Changes yaw and pitch by a drag (pixels) or scaled mouse motion; `pc` is not used.
  void DoOrbit(engine::Vec2 delta, bool pc);
  void OnStartOrbit(const engine::ui::PointerEventData& e);
  void OnFinishOrbit(engine::Vec2 delta);
  // Ends the tutorial's look step.
  void OnLookAroundOnTutorial();
  void OnEnterHiddingPlace(HiddingPlaceBehaviour* place);
  void OnExitHiddingPlace(HiddingPlaceBehaviour* place);
  // Rig to `t` after a scripted move; yaw and pitch follow it.
  void OnEndAnimationAction(engine::Transform* t);
  // Locks the view on Rod's eyes (capture).
  void LookRod();
  // Onto the kart: the body rides `car` at `playerPosition` + 1 m, the rig
  // hangs from `camPosition`.
  void StartKart(engine::Transform* car, engine::Transform* playerPosition, engine::Transform* camPosition);
  // Off the kart: the body stands at `playerPosition` + 1 m, looking along the kart.
  void LeaveKart(engine::Transform* car, engine::Transform* playerPosition);
  void StartCamera() { canLook = true; }
  // An angle in 0..360 as -180..180.
  static float CheckAngle(float angle);

  // Whether a drag is in progress.
  bool draging() const { return draging_; }

  static void Reflect(engine::TypeBuilder<SimpleSmoothMouseLook>& t);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  ~SimpleSmoothMouseLook() override;

 private:
  EventConnections events_;
  // The player's eye point, or the rig's own position without a player.
  engine::Vec3 EyePoint() const;
  engine::Vec3 EyeForward() const;

  bool draging_ = false;
  bool lookTutorialDone_ = false;
  SettingsConnection settings_;
};

}  // namespace velorin
