/*
 * Keeps a label in step with its term: the setters, enabling and language changes all end in
 * Refresh, which translates and writes the text.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/Engine.h"
#include "engine/text/Localization.h"

namespace engine::ui {

void LocalizedText::SetTerm(std::string key) {
  term = std::move(key);
  Refresh();
}

void LocalizedText::SetReplacement(std::string value) {
  replacement = std::move(value);
  Refresh();
}

void LocalizedText::Refresh() {
  if (!target) target = gameObject()->GetComponent<Text>();
  Text* label = target.get();
  if (!label) {
    LogWarning("LocalizedText without a Text to show '" + term.key + "'");
    return;
  }
  if (term.empty()) return;
  Localization& loc = Localization::Get(engine());
  label->SetText(replacement.empty() ? loc.Translate(term.key) : loc.TranslateWithReplace(term.key, replacement));
}

void LocalizedText::OnEnable() {
  Localization& loc = Localization::Get(engine());
  // The listener holds a handle, not a raw pointer, so a call after the component is gone does
  // nothing.
  listener_ = loc.languageChanged.AddListener([h = Handle<LocalizedText>(this)](const std::string&) {
    if (LocalizedText* self = h.get()) self->Refresh();
  });
  // Catches up with any language change missed while disabled.
  Refresh();
}

void LocalizedText::OnDisable() {
  if (auto* loc = engine().GetSystem<Localization>(); loc && listener_) loc->languageChanged.RemoveListener(listener_);
  // Zero marks no registration, so a repeated disable removes nothing.
  listener_ = 0;
}

}  // namespace engine::ui
