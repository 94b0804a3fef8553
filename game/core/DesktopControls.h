#pragma once
// The key map in play: read from the settings store the first time it is
// asked for (a damaged stored map gives the defaults and one warning naming
// what is wrong), changed by the controls window, stored again at each
// change, and applied to the keyboard's walking axes. An engine system made
// on first use, so the menu and every gameplay scene see the same map.

#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Signal.h"
#include "game/core/KeyBindings.h"

namespace engine {
class Engine;
}

namespace velorin {

class DesktopControls : public engine::EngineSystem {
 public:
  explicit DesktopControls(engine::Engine& engine);
  const char* systemName() const override { return "DesktopControls"; }
  static DesktopControls& Of(engine::Engine& engine);

  const KeyBindings& bindings() const { return bindings_; }
  // Changes one key, stores the map when it changed, and tells `changed`.
  KeyBindings::Result Rebind(DesktopAction action, const std::string& key, DesktopAction* holder = nullptr);
  void RestoreDefaults();

  engine::Signal<> changed;

 private:
  void Store();
  void Apply();

  engine::Engine& engine_;
  KeyBindings bindings_;
};

}  // namespace velorin
