/*
 * Extends the ordinary button press with a lasting "rated" state: the base class handles the press
 * first, then the button is disabled, its contents are swapped and the flag is stored.
 */
#include "game/ui/RateButtonBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Button.h"

namespace velorin {

void RateButtonBehaviour::Reflect(engine::TypeBuilder<RateButtonBehaviour>& t) {
  t.Base<UIButtonBehaviour>()
      .Field("rateContent", &RateButtonBehaviour::rateContent)
      .Field("rateDoneContent", &RateButtonBehaviour::rateDoneContent);
}

void RateButtonBehaviour::OnClickUIButton() {
  UIButtonBehaviour::OnClickUIButton();
  if (engine::ui::Button* b = button()) b->SetInteractable(false);
  // The two contents are checked separately, so a button with only one of them still works.
  if (rateContent) rateContent->SetActive(false);
  if (rateDoneContent) rateDoneContent->SetActive(true);
  engine().settings().SetInt(kRatedKey, 1);
}

}  // namespace velorin
