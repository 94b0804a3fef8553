#pragma once
// A window of the menu (play, settings, language, credits, controls): a
// panel shown and hidden through its UI event keys. Escape (or a pad's B)
// closes the window opened last, as the back button of a phone would.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace velorin {

class MenuWindow : public engine::Component {
 public:
  static constexpr const char* kCloseKey = "escape";

  engine::Handle<engine::GameObject> window;

  virtual void ShowWindow();
  virtual void CloseWindow();
  bool isOpen() const { return window && window->activeSelf(); }

  static void Reflect(engine::TypeBuilder<MenuWindow>& t);

  void Update() override;

 private:
  // Open now, or closed by Escape in this frame (so a window below it does
  // not close in the same frame too).
  bool CountsAsOpen(std::int64_t frame) const { return isOpen() || escapedAt_ == frame; }

  std::int64_t openedAt_ = 0;  // frame of the last ShowWindow
  std::int64_t escapedAt_ = -1;
};

}  // namespace velorin
