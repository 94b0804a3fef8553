/*
 * Shows and hides a menu panel and lets one back press close one window. ShowWindow stamps the
 * frame, and Update compares the stamps of the open windows to find the latest.
 */
#include "game/ui/MenuWindow.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/ui/UIEventsManager.h"

namespace velorin {

void MenuWindow::Reflect(engine::TypeBuilder<MenuWindow>& t) {
  t.Field("window", &MenuWindow::window);
}

void MenuWindow::ShowWindow() {
  if (window) window->SetActive(true);
  openedAt_ = engine().clock().frameCount;
}

void MenuWindow::CloseWindow() {
  if (window) window->SetActive(false);
}

void MenuWindow::Update() {
  engine::Input* input = engine::Input::Of(engine());
  // The pad's B is its back button.
  const bool back =
      input && (input->GetKeyDown(kCloseKey) || input->gamepads().GetButtonDown(engine::GamepadButton::B));
  if (!back || !isOpen()) return;
  const std::int64_t frame = engine().clock().frameCount;
  // Windows opened in frames 100 and 200, Escape in 300: the later closes and stamps escapedAt_
  // 300, so the earlier still counts it as open and stays.
  for (MenuWindow* other : engine().FindObjectsOfType<MenuWindow>())
    if (other != this && other->CountsAsOpen(frame) && other->openedAt_ > openedAt_) return;
  escapedAt_ = frame;
  if (engine::AudioManager* audio = engine::AudioManager::instance)
    audio->PlaySound2D(UIEventsManager::kDefaultClickSound);
  CloseWindow();
}

}  // namespace velorin
