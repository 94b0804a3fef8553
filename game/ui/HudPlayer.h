#pragma once
// What the HUD shows of the player (the item in his hand, posture, hiding,
// the kart) and what it tells him: the hold-to-interact loader filled, the
// look rig off while a cut-scene has its own camera. The player takes the
// slot when his copy keeps the run and gives it back when he goes.

namespace engine {
class GameObject;
}

namespace velorin {

class HudPlayer {
 public:
  static inline HudPlayer* current = nullptr;

  // The carried item's object, or null when nothing is in the hand.
  virtual engine::GameObject* CarriedItemObject() const = 0;
  virtual bool IsStandingUp() const = 0;
  virtual bool IsHidden() const = 0;
  virtual bool IsOnCar() const = 0;
  virtual void OnActionLoaded() = 0;
  virtual void SetLookRigActive(bool active) = 0;

 protected:
  ~HudPlayer() = default;
  void ClaimHudPlayer() { current = this; }
  void ReleaseHudPlayer() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
