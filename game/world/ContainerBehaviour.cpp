/*
 * Runs a container through its closed, opening, opened and closing states, with an extra locked
 * state that the right key turns into closed. Interact picks the action from the state, and Open
 * and Close each run a start, an animate and an end step. The animate steps do nothing here, so
 * whatever moves the part must lead to OnFinishAction, for which FinishCallback supplies the
 * callback. Until that happens the state stays OPENING or CLOSING and Interact does nothing.
 */
#include "game/world/ContainerBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/navigation/NavMeshCut.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/core/GameplayHost.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/PlayerBody.h"

namespace velorin {

std::string_view ToString(ContainerState s) {
  switch (s) {
    case ContainerState::OPENED: return "OPENED";
    case ContainerState::CLOSED: return "CLOSED";
    case ContainerState::CLOSED_WITH_KEY: return "CLOSED_WITH_KEY";
    case ContainerState::CLOSING: return "CLOSING";
    case ContainerState::OPENING: return "OPENING";
  }
  // Reached for a value that none of the cases names.
  return "";
}

std::string ContainerBehaviour::localizedName() const {
  return TranslateTerm(engine::TermKey(nameKey_));
}

std::string ContainerBehaviour::localizedInteractionName() const {
  return TranslateTerm(engine::TermKey(interactionKey_));
}

void ContainerBehaviour::Initialize() {
  // A transform assigned before Initialize is kept; otherwise the container moves its own.
  if (!mTrans) mTrans = transform();
  int layer = engine::Layers::NameToLayer("Interactable");
  if (layer >= 0) gameObject()->SetLayer(layer);
  if (InteractableItemsManager* items = InteractableItemsManager::instance) {
    // Without a manager or an entry for this item, both text keys keep their previous values.
    if (const InteractableItemData* d = items->GetInteractableItemData(interactableItemName)) {
      nameKey_ = d->nameKey.key;
      interactionKey_ = d->interactionKey.key;
    }
  }
  // The fallback goes one way: a container with only a closing sound opens silently.
  if (!openSoundClip.empty() && closeSoundClip.empty()) closeSoundClip = openSoundClip;
  // Runs before state is assigned, so code in this step must read startingState rather than state.
  SetStartConfiguration();
  state = startingState;
  // A collider on this object takes precedence over the one set in mCollider, which serves only
  // when there is none here.
  if (auto* own = GetComponent<engine::Collider>()) mCollider = own;
  if (!mCollider) LogWarning(engine::Str("El gameObject ", gameObject()->name(), " no tiene Collider"));
}

void ContainerBehaviour::Interact() {
  switch (state) {
    case ContainerState::OPENED: Close(); break;
    case ContainerState::CLOSED: Open(); break;
    case ContainerState::CLOSED_WITH_KEY: {
      PlayerBody* player = PlayerBody::current;
      PuzleItemName carried = player ? player->CarriedItemName() : PuzleItemName::NONE;
      // The NONE test keeps empty hands from matching a container whose containerKey is itself
      // NONE.
      if (carried != PuzleItemName::NONE && carried == containerKey) {
        // Unlocked but still shut: the next interaction opens it.
        state = ContainerState::CLOSED;
        if (GameplayHost::current) GameplayHost::current->OnUsePuzleItem(carried);
        return;
      }
      // A failed try leaves the container locked; the message and the sound are independent, and
      // each is skipped when unset.
      if (!lockedMessageKey.empty())
        GameEvents::Of(engine()).messageRequested.Invoke({lockedMessageKey, kLockedMessageTime});
      if (!tryOpenSoundClip.empty()) PlaySound(tryOpenSoundClip);
      break;
    }
    case ContainerState::CLOSING:
    case ContainerState::OPENING: break;  // a running movement is not interrupted
  }
}

void ContainerBehaviour::SetStartConfiguration() {}

// The state tells which movement has ended. A call in any other state changes nothing, so a
// repeated finish is harmless.
void ContainerBehaviour::OnFinishAction() {
  if (state == ContainerState::OPENING) {
    state = ContainerState::OPENED;
    // Repeats the switch already made in OnStartOpen when CutsAsOpeningStarts is true; otherwise
    // the cut comes on only here, once the part has stopped.
    SwitchCut(MovementCut(), true);
  } else if (state == ContainerState::CLOSING) {
    if (closeSoundOnFinish) PlaySound(closeSoundClip);
    state = ContainerState::CLOSED;
  }
}

// OPENING is set after the animate step, so the finish must come later than this call. A finish
// raised inside OnAnimateOpen would still see the old state and be ignored.
void ContainerBehaviour::Open() {
  OnStartOpen();
  OnAnimateOpen();
  OnEndOpen();
}

void ContainerBehaviour::OnStartOpen() {
  if (CutsAsOpeningStarts()) SwitchCut(MovementCut(), true);
  PlaySound(openSoundClip);
  MakeNoise();
  // Killed without completing: the movement it replaces must not finish.
  engine::tween::Kill(mTrans.get());
}

void ContainerBehaviour::OnAnimateOpen() {}

void ContainerBehaviour::OnEndOpen() {
  state = ContainerState::OPENING;
}

void ContainerBehaviour::Close() {
  OnStartClose();
  OnAnimateClose();
  OnEndClose();
}

void ContainerBehaviour::OnAnimateClose() {}

void ContainerBehaviour::OnStartClose() {
  // The cut goes off as soon as closing starts, whatever moment it came on while opening.
  SwitchCut(MovementCut(), false);
  // The closing sound plays once per full movement: here, or in OnFinishAction when
  // closeSoundOnFinish is set.
  if (!closeSoundOnFinish) PlaySound(closeSoundClip);
  MakeNoise();
  engine::tween::Kill(mTrans.get());
}

void ContainerBehaviour::OnEndClose() {
  state = ContainerState::CLOSING;
}

void ContainerBehaviour::SetColliders(bool /*enabled*/) {}

// A curve without keys would hold the part still for the whole movement:
// such a container eases by its ease kind instead.
engine::Tween& ContainerBehaviour::EaseOpen(engine::Tween& t) const {
  // useDefaultCurve wins even when a custom curve has keys.
  if (useDefaultCurve || customOpenCurve.keys().empty()) return t.SetEase(openDefaultCurve);
  return t.SetEase(customOpenCurve);
}

engine::Tween& ContainerBehaviour::EaseClose(engine::Tween& t) const {
  if (useDefaultCurve || customCloseCurve.keys().empty()) return t.SetEase(closeDefaultCurve);
  return t.SetEase(customCloseCurve);
}

std::function<void()> ContainerBehaviour::FinishCallback() {
  // The callback captures a handle instead of this, so a movement that ends after the container is
  // destroyed finds null and does nothing.
  engine::Handle<ContainerBehaviour> self(this);
  return [self] {
    if (ContainerBehaviour* c = self.get()) c->OnFinishAction();
  };
}

void ContainerBehaviour::PlaySound(const std::string& group) const {
  if (group.empty() || !engine::AudioManager::instance) return;
  engine::AudioManager::instance->PlaySound3DAtTransform(group, engine::Handle<engine::Transform>(transform()), 1);
}

void ContainerBehaviour::SwitchCut(const engine::Handle<engine::NavMeshCut>& cut, bool on) {
  if (cut) cut->SetEnabled(on);
}

void ContainerBehaviour::MakeNoise() const {
  // Sent at the start of both opening and closing, with the place, the reach and this object's
  // tag, so listeners can judge distance and source themselves.
  GameEvents::Of(engine()).noiseMade.Invoke({transform()->position(), noiseDistance, gameObject()->tag()});
}

void ContainerBehaviour::Reflect(engine::TypeBuilder<ContainerBehaviour>& t) {
  t.Base<InteractableItem>()
      .Field("interactableItemName", &ContainerBehaviour::interactableItemName)
      .Field("startingState", &ContainerBehaviour::startingState)
      .Field("openTime", &ContainerBehaviour::openTime, 0.5f)
      .Field("closeTime", &ContainerBehaviour::closeTime, 0.5f)
      .Field("mCollider", &ContainerBehaviour::mCollider)
      .Field("useDefaultCurve", &ContainerBehaviour::useDefaultCurve)
      .Field("customOpenCurve", &ContainerBehaviour::customOpenCurve)
      .Field("customCloseCurve", &ContainerBehaviour::customCloseCurve)
      .Field("openDefaultCurve", &ContainerBehaviour::openDefaultCurve)
      .Field("closeDefaultCurve", &ContainerBehaviour::closeDefaultCurve)
      .Field("openSoundClip", &ContainerBehaviour::openSoundClip)
      .Field("closeSoundClip", &ContainerBehaviour::closeSoundClip)
      .Field("closeSoundOnFinish", &ContainerBehaviour::closeSoundOnFinish)
      .Field("tryOpenSoundClip", &ContainerBehaviour::tryOpenSoundClip)
      .Field("containerKey", &ContainerBehaviour::containerKey)
      .Field("keyUsedGraphic", &ContainerBehaviour::keyUsedGraphic)
      .Field("lockedMessageKey", &ContainerBehaviour::lockedMessageKey)
      .Field("noiseDistance", &ContainerBehaviour::noiseDistance, 2.5f);
}

}  // namespace velorin
