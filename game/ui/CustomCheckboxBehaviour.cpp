/*
 * Keeps a checkbox, its stored setting and the other checkboxes of its type in step. The first
 * enabling gathers those others, later ones just read the setting again, and both rebuild the
 * click listener and the graphic from isEnabled. A press writes the setting through the game
 * manager; in a group the chosen member then clears the rest, which leave the setting alone.
 */
#include "game/ui/CustomCheckboxBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/ui/LanguageWindowController.h"

namespace velorin {
namespace {

void PlaySwitch() {
  if (engine::AudioManager* audio = engine::AudioManager::instance)
    audio->PlaySound2D(CustomCheckboxBehaviour::kSwitchSound);
}

}  // namespace

void CustomCheckboxBehaviour::Reflect(engine::TypeBuilder<CustomCheckboxBehaviour>& t) {
  t.Field("checkBoxType", &CustomCheckboxBehaviour::checkBoxType, CheckBoxType::TUTORIAL)
      .Field("enabledValue", &CustomCheckboxBehaviour::enabledValue, 1)
      .Field("checkGraphic", &CustomCheckboxBehaviour::checkGraphic);
}

void CustomCheckboxBehaviour::Initialize() {
  btn = GetComponent<engine::ui::Button>();
  // The group is gathered at the first enabling and not again. The handles are tested before use
  // in OnSelect because a member may have been destroyed since.
  otherChecks.clear();
  for (CustomCheckboxBehaviour* other : engine().FindObjectsOfType<CustomCheckboxBehaviour>(true))
    if (other != this && other->checkBoxType == checkBoxType && !other->destroying()) otherChecks.emplace_back(other);
  initialized_ = true;
  Refresh();
}

void CustomCheckboxBehaviour::Refresh() {
  // With a stored 2, the member whose enabledValue is 2 becomes ticked and those with 0 or 1 do
  // not. Without a game manager isEnabled keeps its last value.
  if (GameManager* gm = GameManager::instance) isEnabled = gm->GetSettingsValue(checkBoxType) == enabledValue;
  UpdateEvents();
  UpdateGraphics();
}

void CustomCheckboxBehaviour::UpdateEvents() {
  engine::ui::Button* button = btn.get();
  if (!button) {
    LogWarning("Un checkbox de tipo " + std::string(ToString(checkBoxType)) + " no tiene Button");
    return;
  }
  // The listener is replaced, not added, or one press would run the old and the new handler. A
  // group member is given OnSelect even when ticked, so pressing it cannot leave the group empty;
  // a lone ticked box gets OnUnselect.
  button->onClick.RemoveAllListeners();
  engine::Handle<CustomCheckboxBehaviour> self(this);
  if (!isEnabled || isMultipleCheck())
    button->onClick.AddListener([self] {
      if (self) self->OnSelect();
    });
  else
    button->onClick.AddListener([self] {
      if (self) self->OnUnselect();
    });
}

void CustomCheckboxBehaviour::UpdateGraphics() {
  if (checkGraphic) checkGraphic->SetActive(isEnabled);
}

void CustomCheckboxBehaviour::OnSelect() {
  if (isEnabled && isMultipleCheck()) return;
  isEnabled = true;
  if (GameManager* gm = GameManager::instance) gm->SetSettingsValue(checkBoxType, enabledValue);
  UpdateEvents();
  UpdateGraphics();
  for (auto& other : otherChecks)
    if (other) other->OnUnselect();
  PlaySwitch();
}

void CustomCheckboxBehaviour::OnUnselect() {
  // The tutorial cannot be switched off before it has been completed once.
  if (checkBoxType == CheckBoxType::TUTORIAL && engine().settings().GetInt(GameManager::tutorialCompletedKey, 0) == 0)
    return;
  isEnabled = false;
  UpdateEvents();
  UpdateGraphics();
  if (isMultipleCheck()) return;  // the member chosen has written the setting
  // A lone checkbox stores 0 when cleared, whatever its enabledValue is.
  if (GameManager* gm = GameManager::instance) gm->SetSettingsValue(checkBoxType, 0);
  PlaySwitch();
}

void LanguageCheckBoxBehaviour::UpdateGraphics() {
  auto* image = GetComponent<engine::ui::Image>();
  LanguageWindowController* window = LanguageWindowController::instance;
  // Refresh can run before the language window has claimed its instance; the colour is then left
  // as it is.
  if (!image || !window) return;
  image->color = isEnabled ? window->selectedColor : window->unselectedColor;
}

}  // namespace velorin
