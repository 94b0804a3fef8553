#pragma once
// One line of localised text at a time in a panel of the gameplay
// interface: why a door stays shut, what the tutorial asks for, what a
// solved puzzle opened. A message fades in over 0.35 s, stays for its
// duration (-1: until hidden) and fades out over 0.25 s; a new message
// replaces the one on screen at once. Messages can wait for a delay first,
// and one variant puts a value in place of "{0}".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace velorin {

class MessagesManager : public engine::Component {
 public:
  static inline MessagesManager* instance = nullptr;
  static constexpr float kFadeInTime = 0.35f;
  static constexpr float kFadeOutTime = 0.25f;
  // Shown once a run when the settings cannot be written.
  static constexpr const char* kSettingsNotSavedKey = "message_settings_not_saved";
  static constexpr float kSettingsNotSavedTime = 10.0f;

  const char* typeName() const override { return "MessagesManager"; }

  engine::Handle<engine::GameObject> msgContent;
  engine::Handle<engine::ui::Text> messageText;
  float alpha = 1.0f;  // opacity of a fully shown message

  // `txt` is a term key (or plain text); -1 keeps it until hidden.
  void ShowLocalizedMessage(const std::string& txt, float duration);
  // After `delay` seconds (0: now).
  void ShowLocalizedMessage(const std::string& txt, float duration, float delay);
  void ShowLocalizedMessageWithReplace(const std::string& txt, const std::string& replace, float duration);
  void ShowLocalizedMessageWithReplace(const std::string& txt, const std::string& replace, float duration, float delay);
  void HideMessage();
  // Cancels everything pending, then fades out.
  void ForceHideMessage();
  void DisableMessage();

  // The text shown now, and its panel's opacity.
  std::string currentText() const;
  float currentAlpha() const;
  bool panelActive() const;

  static void Reflect(engine::TypeBuilder<MessagesManager>& t);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  ~MessagesManager() override;

 private:
  void ShowText(const std::string& text);
  engine::Routine WaitAndShow(std::string txt, float duration, float delay);
  engine::Routine WaitAndShowWithReplace(std::string txt, std::string replace, float duration, float delay);

  engine::Handle<engine::ui::CanvasGroup> canvasGroup_;
};

}  // namespace velorin
