#pragma once
// A component's link to the game manager's setting changes: connecting
// hears every setting read so far at once, then each change; the link ends
// with its owner, or with the game manager.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/SettingChange.h"

namespace velorin {

class SettingsConnection {
 public:
  SettingsConnection() = default;
  SettingsConnection(const SettingsConnection&) = delete;
  SettingsConnection& operator=(const SettingsConnection&) = delete;
  ~SettingsConnection() { Disconnect(); }

  // Does nothing while there is no game manager, or once connected.
  void Connect(std::function<void(const SettingChange&)> listener);
  void Disconnect();
  bool connected() const { return id_ != 0 && manager_.get() != nullptr; }

 private:
  int id_ = 0;
  engine::Handle<engine::Component> manager_;
};

}  // namespace velorin
