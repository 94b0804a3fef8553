#pragma once
// The HUD of the gameplay scenes: the touch controls (joystick and action
// buttons), the name of the aimed object, the interact button with its
// caption and icon, the 6 s hold-to-interact loader, the ammunition counter
// and the shoot button, the hint radar, the hint alert icon and the skip
// button of cut-scenes. It owns no game rules: the rest of the game tells
// it what happened and it shows and hides the matching elements. The
// desktop keys for hide, shoot, recharge and crawl act only while their
// buttons are shown, so these rules govern them too.
//
// The first HUD created is `instance` and lives for the whole run; a later
// one stays inert.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/core/SettingsConnection.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace velorin {

class GameUIManager : public engine::Component {
 public:
  static inline GameUIManager* instance = nullptr;
  static constexpr float kLoaderDuration = 6.0f;

  const char* typeName() const override { return "GameUIManager"; }

  engine::Handle<engine::ui::Text> interactableTxt;
  engine::Handle<engine::ui::Text> interactButtonText;
  engine::Handle<engine::ui::Text> municionText;
  engine::Handle<engine::GameObject> gameUIContent;
  engine::Handle<engine::GameObject> pauseButton;
  engine::Handle<engine::GameObject> interactButton;
  engine::Handle<engine::GameObject> hideButton;
  engine::Handle<engine::GameObject> dropButton;
  engine::Handle<engine::GameObject> crawlButton;
  engine::Handle<engine::GameObject> skipIntroButton;
  engine::Handle<engine::GameObject> leaveCarButton;
  engine::Handle<engine::GameObject> shootButton;
  engine::Handle<engine::GameObject> joystick;
  engine::Handle<engine::GameObject> hintsButton;
  engine::Handle<engine::GameObject> rechargeWeaponVideoButton;
  engine::Handle<engine::GameObject> radarUI;
  engine::Handle<engine::ui::Text> radarName;
  engine::Handle<engine::ui::Text> radarDistanceText;
  engine::Handle<engine::GameObject> alertIcon;
  // Pictures in the assets folder ("ui/icon_standup.png").
  std::string standupSprite, no_standupSprite;
  std::string hideSprite, unhideSprite;
  std::string shootGunSprite, shootSlingshotSprite;
  engine::Handle<engine::ui::Image> actionLoader;
  engine::Handle<engine::ui::CanvasGroup> interfaceGroup;

  bool loadingInteraction = false;
  engine::Vec2 defaultJoystickSize{0};
  bool cutSceneEnabled = false;

  // Start-of-play layout.
  void Initialize();
  void HideGameUI();
  void ShowGameUI();
  // Interaction target.
  void SetInteractableText(const std::string& txt);
  void EnableInteractButton(const std::string& txt);
  void SetInteractableSprite(engine::ui::SpritePtr image);
  void DisableInteractButton();
  // The hold-to-interact loader.
  void StartLoadingAction();
  void StopLoadingAction();
  void ActionLoaded();
  // Posture and hiding places.
  void UpdateStandupSprite();
  void OnEnterHidingPlace();
  void OnLeaveHidingPlace();
  void UpdateHideUI();
  // The carried item.
  void OnTakeItem();
  void OnDropItem();
  void OnDisableItemAfterUse();
  void CheckMunicion();
  // Weapon controls.
  void OnShowShootButton();
  void OnHideShootButton();
  void OnShowRechargeVideoButton();
  void OnHideRechargeVideoButton();
  void UpdateMunicionLabel(int amount);
  void SetGunButtonSprite();
  void SetSlingShotButtonSprite();
  // The kart.
  void UpdateCarUI();
  // Hint radar and alert.
  void OnEnableRadar(const std::string& name);
  void OnUpdateRadar(float distance);
  void OnDisableRadar();
  void OnUpdateHintsAlert(bool hasAlert);
  // Cut-scenes.
  void ShowSkipButton();
  void HideSkipButton();
  void OnSkipIntro();
  void OnStartInGameCutScene(bool cutSceneHasOwnCamera);
  void OnExitCinematic(bool cutSceneHasOwnCamera);
  // Settings.
  void UpdateJoystickSize();
  void OnUpdateInterface();
  // Map selection.
  void OnShowMapSelectionUI();
  void OnCloseMapSelectionUI();
  void OnSelectMap(engine::GameObject* item);
  // End of a scene.
  void OnGameplaySceneClosed();
  void OnGamePlayEndByPlayer();

  // A radar distance as shown: one decimal digit and "m" ("12.3m").
  static std::string FormatRadarDistance(float distance);
  // Whether a HUD element (by its field name, "dropButton") is shown: it
  // and the HUD above it are active. Nothing for a name that is no element.
  std::optional<bool> IsShown(const std::string& fieldName) const;
  // The field names IsShown knows.
  static const std::vector<std::string>& ElementNames();
  // Fill of the loader, 0..1.
  float loaderFill() const;

  static void Reflect(engine::TypeBuilder<GameUIManager>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~GameUIManager() override;

 private:
  engine::Routine LoadingRoutine();
  void SetShown(const engine::Handle<engine::GameObject>& element, bool shown);
  void SetButtonSprite(const engine::Handle<engine::GameObject>& button, const std::string& path);
  void ShowCarriedItem(bool shown);
  // Transparency and joystick size follow their settings, the stored ones first.
  void ConnectSettings();

  bool inert_ = false;  // a second HUD: it changes nothing
  SettingsConnection settings_;
};

// Registers the HUD and the on-screen messages with the registry.
void RegisterHudTypes(engine::TypeRegistry& types);

}  // namespace velorin
