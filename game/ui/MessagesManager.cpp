/*
 * Shows one message at a time by switching a panel on, fading its canvas group in and scheduling
 * the fade-out by name. Immediate and delayed calls both end in ShowText, which cancels the
 * previous message's hide before the caller schedules its own. Hiding fades the group to zero and
 * only then switches the panel off. Requests arrive by direct calls, through game events, or from
 * the settings store's notice that it cannot save.
 */
#include "game/ui/MessagesManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "engine/motion/Tween.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace velorin {
namespace {

constexpr const char* kHideCall = "HideMessage";
constexpr const char* kWaitRoutine = "WaitAndShow";
constexpr const char* kWaitReplaceRoutine = "WaitAndShowWithReplace";
constexpr float kUntilHidden = -1.0f;

// The translation of a term key, or the text itself when it is no key.
std::string TranslateOrSelf(const std::string& txt) {
  std::string out;
  if (engine::Localization* loc = engine::Localization::current(); loc && loc->TryTranslate(txt, out)) return out;
  return txt;
}

// Without a localization the text itself is the template: "{0} of {0}" with "3" becomes "3 of 3".
std::string TranslateWithReplace(const std::string& txt, const std::string& replace) {
  if (engine::Localization* loc = engine::Localization::current()) return loc->TranslateWithReplace(txt, replace);
  std::string out = txt;
  // The search resumes after the inserted value, so a value that itself contains "{0}" is not
  // replaced again and cannot loop forever.
  for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + replace.size()))
    out.replace(at, 3, replace);
  return out;
}

// The fade starts from the group's current opacity, so hiding a half-shown message does not jump.
// The handle lets the callbacks outlive the group, and the target is what tween::Kill uses to find
// the fade.
engine::Tween FadeGroup(engine::ui::CanvasGroup* g, float to, float duration) {
  engine::Handle<engine::ui::CanvasGroup> h(g);
  return engine::tween::To([h] { return h ? h->alpha : 0.0f; },
                           [h](float a) {
                             if (h) h->alpha = a;
                           },
                           to, duration)
      .SetTarget(g);
}

}  // namespace

void MessagesManager::Reflect(engine::TypeBuilder<MessagesManager>& t) {
  t.Field("msgContent", &MessagesManager::msgContent)
      .Field("messageText", &MessagesManager::messageText)
      .Field("alpha", &MessagesManager::alpha, 1.0f);
}

void MessagesManager::Awake() {
  ClaimInstance();
  // A capture hides whatever message is showing.
  events_.Connect(GameEvents::Of(engine()).captureBegun, [this] { ForceHideMessage(); });
  // What the world's objects say (a locked door, the edge of the location).
  events_.Connect(GameEvents::Of(engine()).messageRequested, [this](const MessageRequest& m) {
    if (IsInstance()) ShowLocalizedMessage(m.key, m.seconds);
  });
  // The events are already connected here, but without a panel canvasGroup_ stays null, which is
  // why the other methods test their handles before use.
  if (!msgContent) {
    LogWarning("MessagesManager sin panel de mensajes (msgContent)");
    return;
  }
  canvasGroup_ = msgContent->GetComponent<engine::ui::CanvasGroup>();
  if (!canvasGroup_) canvasGroup_ = msgContent->AddComponent<engine::ui::CanvasGroup>();
  if (msgContent->activeSelf()) msgContent->SetActive(false);
}

void MessagesManager::Update() {
  // The instance test comes first, so a duplicate component does not take the notice and leave the
  // real one without it.
  if (instance == this && engine().settings().TakeCannotSaveNotice())
    ShowLocalizedMessage(kSettingsNotSavedKey, kSettingsNotSavedTime);
}

void MessagesManager::OnDestroy() {
  events_.DisconnectAll();
  ReleaseInstance();
}

MessagesManager::~MessagesManager() {
  ReleaseInstance();
}

void MessagesManager::ShowText(const std::string& text) {
  if (messageText) messageText->SetText(text);
  if (msgContent) msgContent->SetActive(true);
  if (canvasGroup_) {
    // Killing a running fade-out keeps it from switching the panel off under the new text.
    engine::tween::Kill(canvasGroup_.get());
    // The fade-in restarts from zero even when another message was fully visible, so a replacement
    // is noticeable.
    canvasGroup_->alpha = 0;
    FadeGroup(canvasGroup_.get(), alpha, kFadeInTime);
  }
  // A hide left over from the previous message would cut this one short. It has to be cancelled
  // before the caller invokes a new one under the same name.
  CancelInvoke(kHideCall);
}

void MessagesManager::ShowLocalizedMessage(const std::string& txt, float duration) {
  ShowText(TranslateOrSelf(txt));
  if (duration != kUntilHidden) Invoke(kHideCall, duration, [this] { HideMessage(); });
}

void MessagesManager::ShowLocalizedMessage(const std::string& txt, float duration, float delay) {
  if (delay == 0) {
    ShowLocalizedMessage(txt, duration);
    return;
  }
  // A newer delayed message drops the one still waiting. The variant with a replacement waits
  // under another name, so one of each kind can be pending together.
  StopCoroutine(kWaitRoutine);
  StartCoroutine(kWaitRoutine, WaitAndShow(txt, duration, delay));
}

void MessagesManager::ShowLocalizedMessageWithReplace(const std::string& txt, const std::string& replace,
                                                      float duration) {
  ShowText(TranslateWithReplace(txt, replace));
  Invoke(kHideCall, duration, [this] { HideMessage(); });
}

void MessagesManager::ShowLocalizedMessageWithReplace(const std::string& txt, const std::string& replace,
                                                      float duration, float delay) {
  if (delay == 0) {
    ShowLocalizedMessageWithReplace(txt, replace, duration);
    return;
  }
  StopCoroutine(kWaitReplaceRoutine);
  StartCoroutine(kWaitReplaceRoutine, WaitAndShowWithReplace(txt, replace, duration, delay));
}

// The strings are taken by value because the coroutine outlives the call: references could dangle
// by the time the wait ends.
engine::Routine MessagesManager::WaitAndShow(std::string txt, float duration, float delay) {
  co_await engine::WaitSeconds{delay};
  ShowLocalizedMessage(txt, duration);
}

engine::Routine MessagesManager::WaitAndShowWithReplace(std::string txt, std::string replace, float duration,
                                                        float delay) {
  co_await engine::WaitSeconds{delay};
  ShowLocalizedMessageWithReplace(txt, replace, duration);
}

void MessagesManager::HideMessage() {
  // With no group there is nothing to fade, so the panel goes off at once.
  if (!canvasGroup_) {
    DisableMessage();
    return;
  }
  engine::tween::Kill(canvasGroup_.get());
  engine::Handle<MessagesManager> self(this);
  // The panel is switched off on completion, 0.25 s later, and the handle covers this component
  // being destroyed before then.
  FadeGroup(canvasGroup_.get(), 0, kFadeOutTime).OnComplete([self] {
    if (self) self->DisableMessage();
  });
}

void MessagesManager::ForceHideMessage() {
  // Both waits must stop as well as the timed hide, or a delayed message would still appear after
  // the forced hide.
  StopCoroutine(kWaitRoutine);
  StopCoroutine(kWaitReplaceRoutine);
  CancelInvoke(kHideCall);
  HideMessage();
}

void MessagesManager::DisableMessage() {
  if (msgContent) msgContent->SetActive(false);
}

std::string MessagesManager::currentText() const {
  return messageText ? messageText->text : std::string();
}

float MessagesManager::currentAlpha() const {
  return canvasGroup_ ? canvasGroup_->alpha : 0.0f;
}

bool MessagesManager::panelActive() const {
  return msgContent && msgContent->activeSelf();
}

}  // namespace velorin
