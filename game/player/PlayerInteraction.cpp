/*
 * Casts a ray from the player's view while interaction is allowed, decides whether it rests on an
 * available interactable within reach, and mirrors that decision in the HUD. Update fixes the
 * order: cursor mode first, because the key handling at the end of the frame reads the lock, then
 * the ray, the HUD and the keys. hasInteraction and currentInteractionItem carry the ray's result
 * to UpdateInteraction, while lastInteractionItem remembers what the HUD was last given. Desktop
 * keys become calls on the gameplay host or the player, some of them accepted only while the
 * matching HUD button is visible.
 */
#include "game/player/PlayerInteraction.h"

#include <ctime>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "game/core/DesktopControls.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/HudGameplayHost.h"
#include "game/world/InteractableItem.h"

namespace velorin {
namespace {

// A HUD button the player can see: itself and the whole HUD above it active.
bool Visible(const engine::Handle<engine::GameObject>& o) {
  return o && o->activeInHierarchy();
}

// The player controller of the desktop path, or null when that path is not active.
PlayerController* DesktopPlayer() {
  HudGameplayHost* gameplay = HudGameplayHost::current;
  PlayerController* player = PlayerController::instance;
  if (!gameplay || !player || player->mobileInput) return nullptr;
  return player;
}

// The format takes 19 characters for a four-digit year, so with its terminator it uses 20 of the
// 32 bytes. localtime_r fills the local tm instead of the buffer that localtime shares between
// callers.
std::string LocalDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

}  // namespace

void PlayerInteraction::Reflect(engine::TypeBuilder<PlayerInteraction>& t) {
  // The values given here repeat the initial values in the header, so a changed default has to be
  // changed in both places.
  t.Field("canInteract", &PlayerInteraction::canInteract, true)
      .Field("interactionDistance", &PlayerInteraction::interactionDistance, 1.5f)
      .Field("interactionCheckDistance", &PlayerInteraction::interactionCheckDistance, 10.0f)
      .Field("interactionLayers", &PlayerInteraction::interactionLayers)
      .Field("debugInteraction", &PlayerInteraction::debugInteraction, false)
      .Field("pollDesktopKeys", &PlayerInteraction::pollDesktopKeys, true);
}

void PlayerInteraction::Awake() {
  ClaimInstance();
}

void PlayerInteraction::Start() {
  // An origin already set through SetInteractionOrigin is kept. If none is found here either, the
  // handle stays empty and CheckInteraction treats every cast as a miss.
  if (!interactionOrigin_) {
    if (PlayerController* p = PlayerController::instance; p && p->mainCam) interactionOrigin_ = p->mainCam;
  }
}

void PlayerInteraction::OnDisable() {
  // Leaving play (menu, loading) gives the cursor back.
  if (engine::Input* input = engine::Input::Of(engine())) input->SetCursorLocked(false);
}

void PlayerInteraction::OnDestroy() {
  ReleaseInstance();
}

PlayerInteraction::~PlayerInteraction() {
  ReleaseInstance();
}

void PlayerInteraction::SetInteractionOrigin(engine::Transform* origin) {
  interactionOrigin_ = origin;
}

void PlayerInteraction::Update() {
  UpdateCursorByInputMode();
  // With canInteract off no ray is cast and hasInteraction keeps its old value, which is why
  // UpdateInteraction tests canInteract again.
  if (canInteract) CheckInteraction();
  UpdateInteraction();
  if (debugInteraction) DebugInteraction();
  if (pollDesktopKeys) PCInput();
}

void PlayerInteraction::CheckInteraction() {
  lastInteractionHit = {};
  engine::RaycastHit hit;
  engine::Transform* origin = interactionOrigin_.get();
  bool found = origin && engine::Physics::Raycast(origin->position(), engine::math::Normalized(origin->forward()), hit,
                                                  interactionCheckDistance, interactionLayers);
  if (found) {
    InteractableItem* item = hit.collider ? hit.collider->GetComponent<InteractableItem>() : nullptr;
    // Reach is tested apart from the ray's length. With 1.5 and 10, an item 3 m away still sets
    // lastHitPosition but is no target, and neither is one at exactly 1.5 m.
    // currentInteractionItem is not cleared on failure, so hasInteraction has to be read with it.
    if (hit.distance < interactionDistance && item && item->interactionAvailable) {
      hasInteraction = true;
      currentInteractionItem = item;
    } else {
      hasInteraction = false;
    }
    lastHitPosition = hit.point;
  } else {
    lastHitPosition = engine::Vec3(0);
    hasInteraction = false;
  }
  lastInteractionHit = hit;
}

void PlayerInteraction::UpdateInteraction() {
  GameUIManager* hud = GameUIManager::instance;
  if (!hasInteraction || !canInteract) {
    if (hud && hud->loadingInteraction) {
      // The cancel goes to the item the HUD was showing, and every loading action on it is told.
      // OnActionLoaded, by contrast, completes only the one that GetComponent returns.
      if (InteractableItem* last = lastInteractionItem.get())
        for (ILoadingInteraction* action : last->gameObject()->GetComponents<ILoadingInteraction>())
          action->InteractActionCancelled();
      hud->StopLoadingAction();
    }
    if (hud) {
      hud->SetInteractableText("");
      hud->DisableInteractButton();
    }
    return;
  }
  InteractableItem* item = currentInteractionItem.get();
  if (!item) return;
  // The same target with its button still showing needs no HUD work. If the button was switched
  // off meanwhile, the name, caption and icon are sent again even though the item has not changed.
  if (item == lastInteractionItem.get() && hud && hud->interactButton && hud->interactButton->activeSelf()) return;
  // A new target: a loader of the old one stops without telling it.
  if (hud && hud->loadingInteraction) hud->StopLoadingAction();
  lastInteractionItem = item;
  if (!hud) return;
  hud->SetInteractableText(item->localizedName());
  hud->EnableInteractButton(item->localizedInteractionName());
  hud->SetInteractableSprite(item->iconSprite());
}

void PlayerInteraction::DebugInteraction() {
  engine::RaycastHit hit;
  engine::Transform* origin = interactionOrigin_.get();
  // Unlike the real check, this ray covers all layers and ends at the reach, so the log can name
  // an object that interactionLayers leaves out.
  if (origin &&
      engine::Physics::Raycast(origin->position(), origin->forward(), hit, interactionDistance, engine::kAllLayers) &&
      hit.gameObject())
    testInteractionLog = hit.gameObject()->name();
  else
    testInteractionLog.clear();
}

void PlayerInteraction::OnActionLoaded() {
  // Uses the current target without looking at hasInteraction. If the item is gone by now the
  // handle is empty and the completion is dropped.
  InteractableItem* item = currentInteractionItem.get();
  if (!item) return;
  if (ILoadingInteraction* action = item->gameObject()->GetComponent<ILoadingInteraction>())
    action->InteractionAfterLoading();
}

void PlayerInteraction::UpdateCursorByInputMode() {
  PlayerController* p = PlayerController::instance;
  engine::Input* input = engine::Input::Of(engine());
  if (!p || !input) return;
  // A paused game (the pause and game-over windows stop time) frees the
  // cursor so the window's buttons can be clicked; so does holding Alt, for
  // the HUD's buttons (pause, hints) in play.
  input->SetCursorLocked(!p->mobileInput && engine::Time::timeScale() > 0 && !input->GetKey(kFreeCursorKey));
  // With the touch controls the mouse is a finger on the joystick, the buttons and the look zone.
  input->mouseActsAsTouch = p->mobileInput;
}

void PlayerInteraction::PCInput() {
  engine::Input* input = engine::Input::Of(engine());
  if (!input) return;
  if (input->GetKeyDown("f1")) {
    if (PlayerController* p = PlayerController::instance) {
      p->mobileInput = !p->mobileInput;
      // Applied at once: Update set the cursor before this toggle, and the mouse button test below
      // reads the lock in the same call.
      UpdateCursorByInputMode();
    }
  }
  const KeyBindings& keys = DesktopControls::Of(engine()).bindings();
  // After an F1 press this already sees the new mode. A player returned here also means a gameplay
  // host exists, which is why the calls below use it without a test.
  if (PlayerController* p = DesktopPlayer()) {
    HudGameplayHost* gameplay = HudGameplayHost::current;
    GameUIManager* hud = GameUIManager::instance;
    if (keys.Pressed(*input, DesktopAction::LeaveKart)) {
      LogInfo("click space");
      if (p->onCar && gameplay) gameplay->OnLeaveKart();
    }
    if (keys.Pressed(*input, DesktopAction::Hide) && hud && Visible(hud->hideButton)) gameplay->OnClickHide();
    if (keys.Pressed(*input, DesktopAction::Shoot) && hud) {
      // One key serves two buttons; if both are visible, shooting wins over recharging.
      if (Visible(hud->shootButton))
        p->Shoot();
      else if (Visible(hud->rechargeWeaponVideoButton))
        gameplay->OnClickRechargeWeapon();
    }
    if (keys.Pressed(*input, DesktopAction::Crouch) && hud && Visible(hud->crawlButton)) gameplay->OnClickCrawl();
    // With the cursor free the mouse buttons are the HUD's, not the game's.
    auto pressed = [&](DesktopAction a) {
      return keys.Pressed(*input, a) && (input->cursorLocked() || !KeyBindings::IsMouseButton(keys.KeyOf(a)));
    };
    // Drop and Interact do not depend on a visible button as hiding and crouching do, so the host
    // itself receives every accepted press.
    if (pressed(DesktopAction::Drop)) gameplay->OnClickDrop();
    if (pressed(DesktopAction::Interact)) gameplay->OnClickInteract();
  }
  // Kept outside the player block, so it also works with the touch controls or without a gameplay
  // host.
  if (keys.Released(*input, DesktopAction::Screenshot)) Capture();
}

std::string PlayerInteraction::ScreenshotFileName(const std::string& localDateTime) {
  std::string stamp = localDateTime;
  // Slashes left in the name would be read as folders once Capture joins it to the data folder. A
  // time of 14:07:09 becomes 14-07-09.
  for (char& c : stamp) {
    if (c == '/' || c == ':') c = '-';
    if (c == ' ') c = '_';
  }
  return "velorin_" + stamp + ".png";
}

void PlayerInteraction::Capture() {
  std::string dataDir = engine().options().dataDir;
  if (dataDir.empty()) {
    LogWarning("Sin carpeta de datos: no se guarda la foto");
    return;
  }
  // Inside the data folder, not beside it.
  std::string path = (std::filesystem::path(dataDir) / ScreenshotFileName(LocalDateTime())).string();
  engine::RenderSystem* render = engine::RenderSystem::Of(engine());
  // Tested before the request, so the success message below is not logged when nothing is being
  // drawn.
  if (!render || !render->drawing()) {
    LogWarning("Nada se dibuja: no se guarda la foto " + path);
    return;
  }
  render->CaptureScreenshot(path);
  LogInfo("Foto guardada en " + path);
}

}  // namespace velorin
