#pragma once
// What the HUD, its buttons, the pause window's buttons and the desktop keys
// ask of the scene's gameplay controller, and the fog a cut-scene changes.
// The controller takes the slot when it wakes and gives it back when it
// goes; the menu has none.

namespace engine {
class GameObject;
}

namespace velorin {

class HudGameplayHost {
 public:
  static inline HudGameplayHost* current = nullptr;

  virtual void OnClickInteract() = 0;
  virtual void OnClickHide() = 0;
  virtual void OnClickCrawl() = 0;
  virtual void OnClickDrop() = 0;
  virtual void ShootTirachinas() = 0;
  virtual void OnClickRechargeWeapon() = 0;
  virtual void OnClickPauseButton() = 0;
  virtual void OnContinueGameplay() = 0;
  virtual void OnBackToMenuFromPause() = 0;
  virtual void SkipIntro() = 0;
  virtual void OnSelectMap(engine::GameObject* item) = 0;
  virtual void OnCloseMapSelectionUI() = 0;
  // The leave-kart button and the desktop's Space key while driving.
  virtual void OnLeaveKart() = 0;
  // The fog of an in-game cut-scene, or of play again after it.
  virtual void UpdateCutSceneFog(bool forCutScene) = 0;

 protected:
  ~HudGameplayHost() = default;
  void ClaimHudGameplayHost() { current = this; }
  void ReleaseHudGameplayHost() {
    if (current == this) current = nullptr;
  }
};

}  // namespace velorin
