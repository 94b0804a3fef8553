/*
 * Runs the in-game HUD by switching its elements on and off, filling labels and swapping button
 * pictures. It is driven by game events connected in Awake, by setting changes received through
 * ConnectSettings and by direct method calls. Its own state is small, mainly the loader and
 * cut-scene flags: whether the player stands, hides, drives or carries something is asked of
 * HudPlayer::current when the buttons are updated. Element handles are checked before use, so a
 * scene may leave some of them empty.
 */
#include "game/ui/GameUIManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/motion/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/HudGameplayHost.h"
#include "game/ui/HudPlayer.h"
#include "game/ui/Joystick.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/SoundCaptions.h"
#include "game/ui/SpriteOutlineBehaviour.h"

namespace velorin {
namespace {

// The loader is started and stopped by this name, so both calls have to use the same constant.
constexpr const char* kLoadingRoutine = "LoadingRoutine";

void SetText(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// The picture of a button: its child "Icon" when it has one (a backdrop
// behind a symbol), else its own image.
engine::ui::Image* ButtonImage(engine::GameObject* button) {
  if (!button) return nullptr;
  // An Icon child without an Image component is passed over and the button's own image is used.
  if (engine::Transform* icon = button->transform()->Find("Icon"))
    if (auto* image = icon->gameObject()->GetComponent<engine::ui::Image>()) return image;
  return button->GetComponent<engine::ui::Image>();
}

// The carried item's object, or null when nothing is in the hand.
engine::GameObject* CarriedItem() {
  return HudPlayer::current ? HudPlayer::current->CarriedItemObject() : nullptr;
}

}  // namespace

void GameUIManager::Reflect(engine::TypeBuilder<GameUIManager>& t) {
  t.Field("interactableTxt", &GameUIManager::interactableTxt)
      .Field("interactButtonText", &GameUIManager::interactButtonText)
      .Field("municionText", &GameUIManager::municionText)
      .Field("gameUIContent", &GameUIManager::gameUIContent)
      .Field("pauseButton", &GameUIManager::pauseButton)
      .Field("interactButton", &GameUIManager::interactButton)
      .Field("hideButton", &GameUIManager::hideButton)
      .Field("dropButton", &GameUIManager::dropButton)
      .Field("crawlButton", &GameUIManager::crawlButton)
      .Field("skipIntroButton", &GameUIManager::skipIntroButton)
      .Field("leaveCarButton", &GameUIManager::leaveCarButton)
      .Field("shootButton", &GameUIManager::shootButton)
      .Field("joystick", &GameUIManager::joystick)
      .Field("hintsButton", &GameUIManager::hintsButton)
      .Field("rechargeWeaponVideoButton", &GameUIManager::rechargeWeaponVideoButton)
      .Field("radarUI", &GameUIManager::radarUI)
      .Field("radarName", &GameUIManager::radarName)
      .Field("radarDistanceText", &GameUIManager::radarDistanceText)
      .Field("alertIcon", &GameUIManager::alertIcon)
      .Field("standupSprite", &GameUIManager::standupSprite)
      .Field("no_standupSprite", &GameUIManager::no_standupSprite)
      .Field("hideSprite", &GameUIManager::hideSprite)
      .Field("unhideSprite", &GameUIManager::unhideSprite)
      .Field("shootGunSprite", &GameUIManager::shootGunSprite)
      .Field("shootSlingshotSprite", &GameUIManager::shootSlingshotSprite)
      .Field("actionLoader", &GameUIManager::actionLoader)
      .Field("interfaceGroup", &GameUIManager::interfaceGroup);
}

// The copy that loses the claim neither listens to game events nor survives a scene change through
// this call, and inert_ keeps it out of ConnectSettings too.
void GameUIManager::Awake() {
  if (!ClaimInstance()) {
    inert_ = true;
    LogWarning("Ya existe un GameUIManager; este se queda inactivo");
  } else {
    // The root object is kept, not just this one, so the HUD hierarchy around the component
    // survives the scene change with it.
    engine::GameObject::DontDestroyOnLoad(transform()->root()->gameObject());
    ListenToGameEvents();
  }
  // Saves the size set in the scene before any setting can alter it, so this has to come before
  // ConnectSettings. UpdateJoystickSize multiplies this saved size, which keeps repeated changes
  // from building on each other.
  if (joystick) defaultJoystickSize = engine::ui::RectTransform::Of(joystick.get())->sizeDelta();
  ConnectSettings();
}

void GameUIManager::Start() {
  // The configuration scene makes the HUD before the game manager: it connects
  // here, a frame later, and hears the stored values then.
  ConnectSettings();
}

void GameUIManager::ConnectSettings() {
  if (inert_) return;
  // The callback holds a handle and not this, so a setting change that arrives after the HUD is
  // destroyed does nothing.
  engine::Handle<GameUIManager> self(this);
  settings_.Connect([self](const SettingChange& c) {
    if (!self) return;
    if (c.Is(SliderType::INTERFACE)) self->OnUpdateInterface();
    if (c.Is(SliderType::JOYSTICK)) self->UpdateJoystickSize();
  });
}

void GameUIManager::OnDestroy() {
  // These handlers capture this directly, unlike the settings callback, so they must be
  // disconnected before the object goes.
  events_.DisconnectAll();
  settings_.Disconnect();
  ReleaseInstance();
}

void GameUIManager::ListenToGameEvents() {
  GameEvents& events = GameEvents::Of(engine());
  events_.Connect(events.itemTaken, [this](const ItemEvent&) { OnTakeItem(); });
  events_.Connect(events.itemDropped, [this](const ItemEvent&) { OnDropItem(); });
  events_.Connect(events.itemUsed, [this](const ItemEvent& e) {
    // A use that does not consume the item leaves it in the hand, so the drop button stays.
    if (e.consumed) OnDisableItemAfterUse();
  });
  events_.Connect(events.playerHidden, [this] { UpdateHideUI(); });
  events_.Connect(events.playerOut, [this] { UpdateHideUI(); });
  events_.Connect(events.captureBegun, [this] { HideGameUI(); });
}

GameUIManager::~GameUIManager() {
  ReleaseInstance();
}

void GameUIManager::SetShown(const engine::Handle<engine::GameObject>& element, bool shown) {
  if (element) element->SetActive(shown);
}

void GameUIManager::SetButtonSprite(const engine::Handle<engine::GameObject>& button, const std::string& path) {
  // An empty path means that no picture was given, and the button keeps the one it has.
  if (path.empty()) return;
  if (engine::ui::Image* image = ButtonImage(button.get()))
    image->sprite = engine::ui::SpriteLibrary::Get(engine()).Load(path);
}

void GameUIManager::ShowCarriedItem(bool shown) {
  // Acts on the object in the player's hand, not on a HUD element, and does nothing when the hand
  // is empty.
  if (engine::GameObject* item = CarriedItem()) item->SetActive(shown);
}

// --- Layout ------------------------------------------------------------------

void GameUIManager::Initialize() {
  // Sets the starting layout for a game. The interact button and the radar are not touched here
  // and keep the state they had.
  SetShown(dropButton, false);
  SetShown(hideButton, false);
  SetShown(shootButton, false);
  SetShown(rechargeWeaponVideoButton, false);
  SetShown(crawlButton, true);
  SetShown(leaveCarButton, false);
  SetShown(joystick, true);
  if (Joystick::instance) Joystick::instance->Reset();
  SetShown(alertIcon, false);
  SetShown(skipIntroButton, false);
  ShowGameUI();
}

void GameUIManager::HideGameUI() {
  // Elements below gameUIContent keep their own active flags, so ShowGameUI brings back the same
  // choice of buttons that was hidden.
  SetShown(gameUIContent, false);
}

void GameUIManager::ShowGameUI() {
  SetShown(gameUIContent, true);
}

// --- Interaction target ------------------------------------------------------

void GameUIManager::SetInteractableText(const std::string& txt) {
  SetText(interactableTxt, txt);
}

void GameUIManager::EnableInteractButton(const std::string& txt) {
  SetShown(interactButton, true);
  SetText(interactButtonText, txt);
}

void GameUIManager::SetInteractableSprite(engine::ui::SpritePtr image) {
  // Unlike SetButtonSprite, which ignores an empty path, this assigns what it is given, a null
  // picture included.
  if (engine::ui::Image* img = ButtonImage(interactButton.get())) img->sprite = std::move(image);
}

void GameUIManager::DisableInteractButton() {
  SetShown(interactButton, false);
}

// --- Loader --------------------------------------------------------------------

void GameUIManager::StartLoadingAction() {
  // A call during a running load is ignored, so holding the interaction neither restarts the fill
  // nor starts a second routine.
  if (loadingInteraction) return;
  if (actionLoader) actionLoader->gameObject()->SetActive(true);
  // Neither ActionLoaded nor StopLoadingAction puts this text back; it stays empty until
  // SetInteractableText is called.
  SetText(interactableTxt, "");
  loadingInteraction = true;
  StartCoroutine(kLoadingRoutine, LoadingRoutine());
}

engine::Routine GameUIManager::LoadingRoutine() {
  float timer = 0;
  if (actionLoader) actionLoader->fillAmount = 0;
  while (true) {
    // The timer starts at 0 and grows by deltaTime once per pass. If each frame lasts a quarter of
    // kLoaderDuration, the passes show 0, 0.25, 0.5 and 0.75, and the fifth one finishes the
    // action.
    float fraction = timer / kLoaderDuration;
    // Tested before the fill is written, so the image is not given a value of 1 or more, even
    // after a long frame.
    if (fraction >= 1) {
      ActionLoaded();
      co_return;
    }
    if (actionLoader) actionLoader->fillAmount = fraction;
    timer += engine().clock().deltaTime;
    co_await engine::NextFrame{};
  }
}

void GameUIManager::ActionLoaded() {
  if (actionLoader) actionLoader->gameObject()->SetActive(false);
  // Lowered before the player is told, so that OnActionLoaded can ask for another loading action
  // without being turned away by the check in StartLoadingAction.
  loadingInteraction = false;
  if (HudPlayer::current) HudPlayer::current->OnActionLoaded();
}

void GameUIManager::StopLoadingAction() {
  if (actionLoader) actionLoader->gameObject()->SetActive(false);
  loadingInteraction = false;
  // Stopping the routine is what cancels the action: without it the timer would run on and
  // ActionLoaded would still notify the player.
  StopCoroutine(kLoadingRoutine);
}

float GameUIManager::loaderFill() const {
  return actionLoader ? actionLoader->fillAmount : 0.0f;
}

// --- Posture, hiding, the carried item ------------------------------------------

void GameUIManager::UpdateStandupSprite() {
  HudPlayer* p = HudPlayer::current;
  // Without a player the button shows the same picture as for one who is standing.
  SetButtonSprite(crawlButton, !p || p->IsStandingUp() ? standupSprite : no_standupSprite);
}

void GameUIManager::OnEnterHidingPlace() {
  // Offers the button and nothing more; the rest of the layout changes when playerHidden arrives
  // and runs UpdateHideUI.
  SetShown(hideButton, true);
}

void GameUIManager::OnLeaveHidingPlace() {
  SetShown(hideButton, false);
}

void GameUIManager::UpdateHideUI() {
  // Serves both playerHidden and playerOut and asks the player which layout applies, so the
  // player's state must already have changed when either event is raised.
  HudPlayer* p = HudPlayer::current;
  if (p && p->IsHidden()) {
    // The hide button itself is not switched off, since it now offers the way out.
    SetButtonSprite(hideButton, unhideSprite);
    SetShown(joystick, false);
    SetShown(dropButton, false);
    SetShown(crawlButton, false);
    SetShown(shootButton, false);
    SetShown(rechargeWeaponVideoButton, false);
  } else {
    // The shoot and recharge buttons are not shown again in this branch; OnShowShootButton and
    // OnShowRechargeVideoButton do that.
    SetButtonSprite(hideButton, hideSprite);
    SetShown(joystick, true);
    SetShown(crawlButton, true);
    CheckMunicion();
  }
}

void GameUIManager::OnTakeItem() {
  SetShown(dropButton, true);
}

void GameUIManager::OnDropItem() {
  SetShown(dropButton, false);
}

void GameUIManager::OnDisableItemAfterUse() {
  SetShown(dropButton, false);
}

void GameUIManager::CheckMunicion() {
  // Looks at the hand, not at an amount of ammunition. With an item carried, the drop button and
  // the item's object are shown again after hiding or driving; with an empty hand nothing changes,
  // not even the drop button.
  if (!CarriedItem()) return;
  SetShown(dropButton, true);
  ShowCarriedItem(true);
}

// --- Weapons -------------------------------------------------------------------

void GameUIManager::OnShowShootButton() {
  SetShown(shootButton, true);
}

void GameUIManager::OnHideShootButton() {
  SetShown(shootButton, false);
}

void GameUIManager::OnShowRechargeVideoButton() {
  SetShown(rechargeWeaponVideoButton, true);
}

void GameUIManager::OnHideRechargeVideoButton() {
  SetShown(rechargeWeaponVideoButton, false);
}

void GameUIManager::UpdateMunicionLabel(int amount) {
  SetText(municionText, std::to_string(amount));
}

void GameUIManager::SetGunButtonSprite() {
  // Both weapons use the same button, so the picture has to be set again when the weapon changes.
  SetButtonSprite(shootButton, shootGunSprite);
}

void GameUIManager::SetSlingShotButtonSprite() {
  SetButtonSprite(shootButton, shootSlingshotSprite);
}

// --- Kart ----------------------------------------------------------------------

void GameUIManager::UpdateCarUI() {
  HudPlayer* p = HudPlayer::current;
  // The joystick is left as it is on the kart, unlike in UpdateHideUI.
  if (p && p->IsOnCar()) {
    SetShown(hideButton, false);
    SetShown(dropButton, false);
    SetShown(crawlButton, false);
    SetShown(shootButton, false);
    SetShown(rechargeWeaponVideoButton, false);
    SetShown(leaveCarButton, true);
    ShowCarriedItem(false);
  } else {
    // The hide button does not return here; OnEnterHidingPlace shows it again. CheckMunicion
    // brings back the carried item hidden for the ride.
    SetShown(leaveCarButton, false);
    SetShown(crawlButton, true);
    CheckMunicion();
  }
}

// --- Radar and alert ------------------------------------------------------------

std::string GameUIManager::FormatRadarDistance(float distance) {
  // Halves round away from zero, as the "0.0" pattern does.
  double tenths = std::round(double(distance) * 10) / 10;
  char text[32];
  // For 2.25 the rounding above gives 23 tenths and the text "2.3m", where printing 2.25 directly
  // could give 2.2 because it is an exact tie. A text longer than 31 characters is cut, not
  // written past the buffer.
  std::snprintf(text, sizeof text, "%.1fm", tenths);
  return text;
}

void GameUIManager::OnEnableRadar(const std::string& name) {
  // The distance label keeps its previous text until the first OnUpdateRadar.
  SetText(radarName, name);
  SetShown(radarUI, true);
}

void GameUIManager::OnUpdateRadar(float distance) {
  SetText(radarDistanceText, FormatRadarDistance(distance));
}

void GameUIManager::OnDisableRadar() {
  SetShown(radarUI, false);
}

void GameUIManager::OnUpdateHintsAlert(bool hasAlert) {
  // The animations are restarted whether the alert comes or goes, and before the icon is switched,
  // so a newly shown alert starts from the beginning.
  if (alertIcon)
    for (auto* animation : alertIcon->GetComponents<engine::TweenAnimation>()) animation->Restart();
  SetShown(alertIcon, hasAlert);
}

// --- Cut-scenes -------------------------------------------------------------------

void GameUIManager::ShowSkipButton() {
  SetShown(skipIntroButton, true);
}

void GameUIManager::HideSkipButton() {
  SetShown(skipIntroButton, false);
}

void GameUIManager::OnSkipIntro() {
  // This hides the button and nothing more; the cut-scene itself is not skipped from here.
  LogInfo("On Skip intro, hide button");
  HideSkipButton();
}

// Pairs with OnExitCinematic, and both calls need the same cutSceneHasOwnCamera. Passing true here
// and false there would leave the look rig switched off after the scene.
void GameUIManager::OnStartInGameCutScene(bool cutSceneHasOwnCamera) {
  cutSceneEnabled = true;
  HideGameUI();
  if (HudGameplayHost::current) HudGameplayHost::current->UpdateCutSceneFog(true);
  // The rig is switched off when the scene brings its own camera; in other scenes the view still
  // depends on it.
  if (cutSceneHasOwnCamera && HudPlayer::current) HudPlayer::current->SetLookRigActive(false);
  ShowCarriedItem(false);
  // A message on screen is dropped for the cut-scene, and OnExitCinematic does not show it again.
  if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
}

void GameUIManager::OnExitCinematic(bool cutSceneHasOwnCamera) {
  cutSceneEnabled = false;
  ShowGameUI();
  if (HudGameplayHost::current) HudGameplayHost::current->UpdateCutSceneFog(false);
  if (cutSceneHasOwnCamera && HudPlayer::current) HudPlayer::current->SetLookRigActive(true);
  ShowCarriedItem(true);
}

// --- Settings -------------------------------------------------------------------------

void GameUIManager::UpdateJoystickSize() {
  if (!joystick || !GameManager::instance) return;
  // Scales from the saved scene size and not from the current one: 200 by 200 with a joystick_size
  // of 1.5 gives 300 by 300, however often the setting changes.
  engine::ui::RectTransform::Of(joystick.get())
      ->SetSizeDelta(defaultJoystickSize * GameManager::instance->joystick_size);
}

void GameUIManager::OnUpdateInterface() {
  if (!GameManager::instance) return;
  // The setting holds transparency while the groups take opacity, so a stored 0.25 gives an alpha
  // of 0.75.
  float opacity = 1 - GameManager::instance->interfaceTransparency;
  if (interfaceGroup) interfaceGroup->alpha = opacity;
  // The hints button is faded through a CanvasGroup of its own, in addition to interfaceGroup;
  // without one it is left alone.
  if (hintsButton)
    if (auto* group = hintsButton->GetComponent<engine::ui::CanvasGroup>()) group->alpha = opacity;
}

// --- Map selection ---------------------------------------------------------------------

void GameUIManager::OnShowMapSelectionUI() {
  LogWarning("No hay ventana de selección de mapa");
}

void GameUIManager::OnCloseMapSelectionUI() {
  LogWarning("No hay ventana de selección de mapa");
}

void GameUIManager::OnSelectMap(engine::GameObject* /*item*/) {
  LogWarning("No hay ventana de selección de mapa");
}

// --- End of a scene ----------------------------------------------------------------------

void GameUIManager::OnGameplaySceneClosed() {
  OnDisableRadar();
  HideGameUI();
  // Switched off one by one as well, because the HUD outlives the scene and the next ShowGameUI
  // would otherwise bring these buttons back with the rest.
  SetShown(dropButton, false);
  SetShown(hideButton, false);
}

void GameUIManager::OnGamePlayEndByPlayer() {
  // Unlike OnGameplaySceneClosed, this also takes the skip button away and leaves the flags of the
  // drop and hide buttons alone.
  OnDisableRadar();
  HideGameUI();
  HideSkipButton();
}

// --- Queries -------------------------------------------------------------------------------

std::optional<bool> GameUIManager::IsShown(const std::string& fieldName) const {
  // Matched with ElementNames by position, 17 entries in each. A new element needs the same place
  // in both lists: a shifted entry would answer for the wrong element, and a surplus name would
  // read past the end of this array.
  const engine::GameObject* elements[] = {
      gameUIContent.get(),
      pauseButton.get(),
      interactButton.get(),
      hideButton.get(),
      dropButton.get(),
      crawlButton.get(),
      skipIntroButton.get(),
      leaveCarButton.get(),
      shootButton.get(),
      joystick.get(),
      hintsButton.get(),
      rechargeWeaponVideoButton.get(),
      radarUI.get(),
      alertIcon.get(),
      actionLoader ? actionLoader->gameObject() : nullptr,
      interactableTxt ? interactableTxt->gameObject() : nullptr,
      municionText ? municionText->gameObject() : nullptr,
  };
  const std::vector<std::string>& names = ElementNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == fieldName) return elements[i] && elements[i]->activeInHierarchy();
  // An unknown name gives no value, while a known element that is missing or inactive in the
  // hierarchy gives false, so callers can tell a misspelt name from a hidden element.
  return std::nullopt;
}

const std::vector<std::string>& GameUIManager::ElementNames() {
  // In the order of the elements in IsShown.
  static const std::vector<std::string> kNames = {"gameUIContent",   "pauseButton",    "interactButton",
                                                  "hideButton",      "dropButton",     "crawlButton",
                                                  "skipIntroButton", "leaveCarButton", "shootButton",
                                                  "joystick",        "hintsButton",    "rechargeWeaponVideoButton",
                                                  "radarUI",         "alertIcon",      "actionLoader",
                                                  "interactableTxt", "municionText"};
  // The list is a static built on the first call, so the returned reference stays valid after the
  // call.
  return kNames;
}

void RegisterHudTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<GameUIManager>("GameUIManager");
  types.RegisterComponent<MessagesManager>("MessagesManager");
  types.RegisterComponent<SoundCaptions>("SoundCaptions");
  types.RegisterComponent<SpriteOutlineBehaviour>("SpriteOutlineBehaviour");
}

}  // namespace velorin
