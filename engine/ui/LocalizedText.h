#pragma once
// A label that shows the translation of a term key and shows it again
// whenever the language changes, so a change applies at once. Every "{0}"
// in the translation is replaced by `replacement` when it is set.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TermKey.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class LocalizedText final : public Component {
 public:
  const char* typeName() const override { return "LocalizedText"; }

  TermKey term;
  std::string replacement;
  // The label to fill; the Text on the same object by default.
  Handle<Text> target;

  void SetTerm(std::string key);
  void SetReplacement(std::string value);
  // Writes the current translation into the label.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

}  // namespace engine::ui
